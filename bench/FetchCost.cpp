// What a post pass's texture reads cost on this GL, one shader at a time: a
// full-size pass as the post chain draws it (the 1024x568 letterbox of a
// 1024x768 RGBA8 target with a depth buffer, cleared, one quad) with fragment
// shaders that differ only in how they read. It answers the questions the
// chain's cost rests on: what a bilinear fetch costs against a nearest one
// or a texelFetch, whether eight texel fetches beat four bilinear ones, and
// whether a branch spares the side a fragment does not take (on llvmpipe it
// does not: both sides run, so one program cannot specialise per pass).
// Run from the build tree under ../scripts/with-xvfb; prints one line per
// shader, median of 60 samples of five passes each, in wall-clock ms.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/FrameBench.h"
#include "bench/TrivialPrograms.h"
#include "gpu/RenderTarget.h"
#include "post/BloomNode.h"
#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"

namespace {

const std::string Head =
    "#version 110\n#extension GL_EXT_gpu_shader4 : enable\nuniform sampler2D colorMap;\nvarying vec2 texCoord;\n";

// Four bilinear taps down the column, as the column blur takes them.
const std::string FourBilinear =
    "vec3 c = (texture2D(colorMap, texCoord + vec2(0.0, 0.0031)).rgb + texture2D(colorMap, texCoord - vec2(0.0, "
    "0.0031)).rgb) * 0.39;\n"
    "c += (texture2D(colorMap, texCoord + vec2(0.0, 0.0112)).rgb + texture2D(colorMap, texCoord - vec2(0.0, "
    "0.0112)).rgb) * 0.11;\n";
// The same column reach as eight texel fetches of fixed weights: what the
// full-size column blur would be on its own.
const std::string EightFetches =
    "ivec2 p = ivec2(gl_FragCoord.xy);\nvec3 c = vec3(0.0);\n"
    "c += (texelFetch2D(colorMap, p + ivec2(0, 2), 0).rgb + texelFetch2D(colorMap, p - ivec2(0, 2), 0).rgb) * 0.23;\n"
    "c += (texelFetch2D(colorMap, p + ivec2(0, 3), 0).rgb + texelFetch2D(colorMap, p - ivec2(0, 3), 0).rgb) * 0.16;\n"
    "c += (texelFetch2D(colorMap, p + ivec2(0, 8), 0).rgb + texelFetch2D(colorMap, p - ivec2(0, 8), 0).rgb) * 0.05;\n"
    "c += (texelFetch2D(colorMap, p + ivec2(0, 9), 0).rgb + texelFetch2D(colorMap, p - ivec2(0, 9), 0).rgb) * 0.06;\n";

std::string pass(const std::string& body) { return Head + "void main() {\n" + body + "gl_FragColor = vec4(c, 1.0);\n}\n"; }

// Sixteen texel fetches whose offsets and weights a per-pass test picks
// (two columns in a quarter-size pass, one column twice in a full-size one):
// the one program that could serve both column blurs without the filter.
std::string sixteenSelected() {
  std::string body =
      "bool quarter = gl_FragCoord.x < texCoord.x * 512.0;\nivec2 p = ivec2(gl_FragCoord.xy);\n"
      "ivec2 a = quarter ? ivec2(1, 0) : ivec2(0, 0), b = quarter ? ivec2(2, 0) : ivec2(0, 0);\n"
      "vec4 w = quarter ? vec4(0.05, 0.45, 0.45, 0.05) : vec4(0.15, 0.1, 0.15, 0.1);\n"
      "ivec4 r = quarter ? ivec4(1, 2, -3, -2) : ivec4(2, 3, -3, -2);\nvec3 c = vec3(0.0);\n";
  const char* lanes[4] = {"x", "y", "z", "w"};
  for (int k = 0; k < 8; ++k) {
    const std::string row = std::string("ivec2(0, r.") + lanes[k % 4] + (k < 4 ? ")" : " * 4)");
    body += "c += (texelFetch2D(colorMap, p + a + " + row + ", 0).rgb + texelFetch2D(colorMap, p + b + " + row +
            ", 0).rgb) * w." + lanes[k % 4] + ";\n";
  }
  return pass(body);
}

struct Variant {
  const char* what;
  bool nearestSource;
  std::string fragment;  // empty: the clear alone
};

void BM_FetchCost(benchmark::State& state) {
  ensureGLContext();
  RenderTarget source(1024, 768, GL_LINEAR), nearest(1024, 768, GL_NEAREST), target(1024, 768, GL_LINEAR);
  // Noise in the sources: a fetch of constant texels could be cheaper.
  std::vector<unsigned char> noise(1024 * 768 * 4);
  srand(7);
  for (unsigned char& c : noise) c = static_cast<unsigned char>(rand());
  for (RenderTarget* t : {&source, &nearest}) {
    glBindTexture(GL_TEXTURE_2D, t->colorTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
  }
  const std::string both = "vec3 r;\nif (gl_FragCoord.x > texCoord.x * 2048.0) {\n" + FourBilinear + "r = c;\n} else {\n" +
                           EightFetches + "r = c;\n}\nvec3 c = r;\n";
  const std::vector<Variant> variants = {
      {"clear alone", false, ""},
      {"flat colour", false, pass("vec3 c = vec3(texCoord, 0.5);\n")},
      {"1 bilinear fetch", false, pass("vec3 c = texture2D(colorMap, texCoord).rgb;\n")},
      {"1 fetch of a GL_NEAREST texture", true, pass("vec3 c = texture2D(colorMap, texCoord).rgb;\n")},
      {"1 texelFetch", false, pass("vec3 c = texelFetch2D(colorMap, ivec2(gl_FragCoord.xy), 0).rgb;\n")},
      {"4 bilinear fetches (column blur)", false, pass(FourBilinear)},
      {"8 texelFetches, fixed weights", false, pass(EightFetches)},
      {"16 texelFetches, selected per pass", false, sixteenSelected()},
      {"if: 4 bilinear, else: 8 texelFetches", false, pass(both)},
  };
  std::vector<double> medians;
  for (auto _ : state) {
    medians.clear();
    for (const Variant& v : variants) {
      const unsigned program = v.fragment.empty() ? 0 : trivial::link(trivial::QuadVertex, v.fragment.c_str());
      std::vector<double> samples;
      target.bind();
      glScissor(0, 100, 1024, 568);
      glEnable(GL_SCISSOR_TEST);
      glDisable(GL_DEPTH_TEST);
      pushOrtho();
      glBindTexture(GL_TEXTURE_2D, v.nearestSource ? nearest.colorTexture : source.colorTexture);
      glUseProgram(program);
      if (program) glUniform1i(glGetUniformLocation(program, "colorMap"), 0);
      for (int sample = 0; sample < 61; ++sample) {
        glFinish();
        const double begin = framebench::wallMs();
        for (int k = 0; k < 5; ++k) {
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
          if (program) drawUnitQuad();
        }
        glFinish();
        // The first sample builds the shader's variant.
        if (sample > 0) samples.push_back((framebench::wallMs() - begin) / 5);
      }
      glUseProgram(0);
      popOrtho();
      glDisable(GL_SCISSOR_TEST);
      glEnable(GL_DEPTH_TEST);
      target.unbind();
      if (program) glDeleteProgram(program);
      medians.push_back(framebench::percentile(samples, 0.5));
    }
  }
  printf("One full-size post pass (1024x568 of a 1024x768 RGBA8 target), median wall ms:\n");
  for (size_t i = 0; i < variants.size(); ++i) printf("  %-40s %6.3f\n", variants[i].what, medians[i]);
  state.counters["bilinear_ms"] = medians[2] - medians[1];
  state.counters["texel_fetch_ms"] = medians[4] - medians[1];
}

BENCHMARK(BM_FetchCost)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
