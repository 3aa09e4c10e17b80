// Catmull-Rom curves, closed and open, and the object path follower.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "animation/CatmullRomSpline.h"
#include "animation/FollowSpline.h"
#include "tests/support/ClockDriver.h"

namespace {

void expectPoint(const Vector3& p, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
  EXPECT_NEAR(p.z, z, tolerance);
  EXPECT_EQ(p.w, 1.0f);
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

// The circle of radius 10 in the XZ plane. The NaN sentinels on either side
// poison any read outside the four points the curve is given.
struct CircleFixture {
  Vector3 storage[6] = {{NaN, NaN, NaN}, {10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}, {NaN, NaN, NaN}};
  CatmullRomSpline spline{storage + 1, 4, true};
};

TEST(CatmullRomSpline, ClosedCircleValues) {
  CircleFixture circle;
  struct {
    float t, x, z;
  } cases[] = {{0.0f, 10, 0}, {0.125f, 6.25f, 6.25f}, {0.25f, 0, 10}, {0.5f, -10, 0},
               {0.75f, 0, -10}, {0.875f, 6.25f, -6.25f}, {1.0f, 10, 0}};
  for (const auto& c : cases) {
    Vector3 p{9, 9, 9, 9};
    EXPECT_EQ(circle.spline.evaluate(&p, c.t), &p);
    SCOPED_TRACE(testing::Message() << "t = " << c.t);
    expectPoint(p, c.x, 0.0f, c.z);
  }
}

TEST(CatmullRomSpline, OpenCurvesRunFromSecondToLastButOnePoint) {
  Vector3 four[5] = {{-5, 0, 0}, {0, 1, 0}, {3, 2, 1}, {8, 0, 0}, {NaN, NaN, NaN}};
  CatmullRomSpline open4(four, 4, false);
  Vector3 p;
  expectPoint(*open4.evaluate(&p, 0.0f), 0, 1, 0);
  expectPoint(*open4.evaluate(&p, 1.0f), 3, 2, 1);

  // Nine points: six segments, passing control point k at t = (k - 1) / 6.
  Vector3 nine[10];
  for (int i = 0; i < 9; ++i) nine[i] = Vector3{float(i), float(i * i) * 0.5f, -float(i)};
  nine[9] = Vector3{NaN, NaN, NaN};
  CatmullRomSpline open9(nine, 9, false);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(testing::Message() << "point " << k);
    expectPoint(*open9.evaluate(&p, float(k - 1) / 6.0f), nine[k].x, nine[k].y, nine[k].z, 1e-4f);
  }
}

TEST(CatmullRomSpline, ParametersOutsideTheRangeStayOnRealPoints) {
  // A follower can hand out t > 1 after a frame longer than one trip, or a
  // negative one with a negative speed; the curve must not read past its
  // points (the sentinels would turn the result into NaN).
  CircleFixture circle;
  Vector3 four[5] = {{-5, 0, 0}, {0, 1, 0}, {3, 2, 1}, {8, 0, 0}, {NaN, NaN, NaN}};
  CatmullRomSpline open4(four, 4, false);
  const float ts[] = {-0.3f, -1.0f, 1.3f, 2.6f};
  for (float t : ts) {
    Vector3 p;
    circle.spline.evaluate(&p, t);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << "closed, t = " << t;
    open4.evaluate(&p, t);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "open, t = " << t;
  }
  // A closed curve repeats with period 1.
  Vector3 a, b;
  circle.spline.evaluate(&a, 1.125f);
  circle.spline.evaluate(&b, 0.125f);
  expectPoint(a, b.x, b.y, b.z);
}

#ifdef DEMO_GL_CHECKS
// Below the minimum there is no segment to evaluate; the constructor names
// the kind and the count. At the minimum the curve is built.
TEST(CatmullRomSpline, TooFewPointsAbortNamingTheMinimum) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Vector3 points[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  struct Case {
    int count;
    bool closed;
    const char* message;  // empty: must be built
  } cases[] = {
      {3, false, "an open curve needs at least 4 points, got 3"},
      {0, false, "an open curve needs at least 4 points, got 0"},
      {2, true, "a closed curve needs at least 3 points, got 2"},
      {4, false, ""},
      {3, true, ""},
  };
  for (const Case& c : cases) {
    auto build = [&] {
      CatmullRomSpline spline(points, c.count, c.closed);
      Vector3 p;
      spline.evaluate(&p, 0.5f);
      exit(std::isfinite(p.x) ? 0 : 2);
    };
    if (*c.message)
      EXPECT_DEATH(build(), std::string("CatmullRomSpline: ") + c.message) << c.message;
    else
      EXPECT_EXIT(build(), testing::ExitedWithCode(0), "") << c.count << (c.closed ? " closed" : " open");
  }
}
#endif

TEST(FollowSpline, WrapsOncePerTripAndOnlyTranslates) {
  ClockDriver driver;
  CircleFixture circle;
  FollowSpline follow(&circle.spline, 0.2f);
  EXPECT_EQ(follow.matrix()[12], 0.0f);  // identity until the first update
  float previous = 0.0f;
  int wraps = 0;
  // 5.1 s: exactly 5 s would leave float rounding to decide the last wrap.
  for (int i = 0; i < 51; ++i) {
    driver.frame(100);
    follow.update();
    ASSERT_GE(follow.param, 0.0f);
    ASSERT_LE(follow.param, 1.0f);
    if (follow.param < previous) ++wraps;
    previous = follow.param;
  }
  EXPECT_EQ(wraps, 1);
  EXPECT_LT(follow.param, 0.03f);

  Vector3 expected;
  circle.spline.evaluate(&expected, follow.param);
  const float* m = follow.matrix();
  expectPoint(Vector3{m[12], m[13], m[14]}, expected.x, expected.y, expected.z, 0.0f);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[1], 0.0f);
  EXPECT_EQ(m[5], 1.0f);
  EXPECT_EQ(m[10], 1.0f);
}

}  // namespace
