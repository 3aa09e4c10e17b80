// The browser harness on a page of its own: WebGL 2 is there (SwiftShader),
// a console error fails a run, a screenshot has the canvas's pixels the right
// way up, a click is a user gesture, waits time out, .wasm is served as
// application/wasm and uploads land; and with WebGL 2 turned off the page
// sees none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "capture/PngFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/web/Browse.h"

namespace {

class Harness : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without options copy_file throws if the target exists, so root must not hold a harness.html
    // yet.
    std::filesystem::copy_file(SOURCE_DIR "/tests/web/pages/harness.html", root / "harness.html");
    // The smallest valid module: the magic number and version 1.
    std::ofstream(root / "tiny.wasm", std::ios::binary).write("\0asm\1\0\0\0", 8);
  }
  TempDir root{"web-harness"};
};

TEST_F(Harness, WebGL2IsSwiftShaderAndTheScreenshotHasTheCanvasPixels) {
  const std::string png = root / "shot.png";
  // Results in evals follow the order of the --eval options: [0] is the page's own verdict on
  // WebGL 2, [1] the renderer name asked from a fresh canvas.
  const BrowseRun run = browse(root.path(), "harness.html",
                               {"--wait-title", "ready", "--eval", "document.body.dataset.webgl2", "--eval",
                                "(() => { const gl = document.createElement('canvas').getContext('webgl2');"
                                " const info = gl.getExtension('WEBGL_debug_renderer_info');"
                                " return gl.getParameter(info.UNMASKED_RENDERER_WEBGL); })()",
                                "--screenshot", png, "--selector", "#screen"});
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_EQ(run.evals[0], "yes");
  EXPECT_NE(run.evals[1].get<std::string>().find("SwiftShader"), std::string::npos) << run.evals[1];
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Fatal checks, because the probes below index rgb by this width and height.
  ASSERT_TRUE(readPngFile(png, width, height, rgb));
  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 768);
  struct Probe {
    int x, y;
    uint8_t r, g, b;
  };
  // Quadrant centres and the pixels either side of the middle lines: red at
  // the top left means the picture is neither flipped nor mirrored.
  const Probe probes[] = {{256, 192, 255, 0, 0},   {768, 192, 0, 255, 0},  {256, 576, 0, 0, 255},
                          {768, 576, 255, 255, 255}, {511, 383, 255, 0, 0}, {512, 383, 0, 255, 0},
                          {511, 384, 0, 0, 255},   {512, 384, 255, 255, 255}};
  for (const Probe& p : probes) {
    // Rows run from the top, three bytes a pixel: probe (256, 192) is pixel 192 * 1024 + 256 =
    // 196864, so its red byte is at 590592.
    const uint8_t* px = &rgb[(static_cast<size_t>(p.y) * width + p.x) * 3];
    EXPECT_EQ(px[0], p.r) << "at " << p.x << "," << p.y;
    EXPECT_EQ(px[1], p.g) << "at " << p.x << "," << p.y;
    EXPECT_EQ(px[2], p.b) << "at " << p.x << "," << p.y;
  }
}

// Three runs that differ in one thing at a time: the error with and without --allow-errors, then
// the same page with no error asked for.
TEST_F(Harness, AConsoleErrorFailsTheRunUnlessAllowed) {
  const BrowseRun failed = browse(root.path(), "harness.html?error=lost%20the%20plot", {"--wait-title", "ready"});
  EXPECT_EQ(failed.status, 3) << failed.describe();
  ASSERT_EQ(failed.errors.size(), 1u) << failed.describe();
  // The query's %20 must come back as spaces, so this also checks that the text reaches the report
  // unaltered.
  EXPECT_EQ(failed.errors[0], "lost the plot");

  const BrowseRun allowed =
      browse(root.path(), "harness.html?error=lost%20the%20plot", {"--wait-title", "ready", "--allow-errors"});
  EXPECT_EQ(allowed.status, 0) << allowed.describe();
  // The title shows that the allowed run still went through to the state it waited for.
  EXPECT_EQ(allowed.title, "ready");

  // Shows that status 3 above came from the requested error and not from something the page logs
  // by itself.
  const BrowseRun clean = browse(root.path(), "harness.html", {"--wait-title", "ready"});
  EXPECT_EQ(clean.status, 0) << clean.describe();
  EXPECT_TRUE(clean.errors.empty()) << clean.describe();
}

TEST_F(Harness, AClickIsAUserGestureAndAWaitTimesOut) {
  const BrowseRun clicked = browse(root.path(), "harness.html",
                                   {"--click", "#start", "--wait-title", "clicked", "--eval",
                                    "document.body.dataset.gesture"});
  ASSERT_EQ(clicked.status, 0) << clicked.describe();
  // Values in dataset are strings, hence "true" in quotes.
  EXPECT_EQ(clicked.evals[0], "true");

  // The script's 2 s limit runs out long before browse()'s default of 300 s, so the script ends by
  // itself with status 4 and a report, instead of being killed with status -1.
  const BrowseRun waited = browse(root.path(), "harness.html", {"--wait-title", "never", "--timeout", "2"});
  EXPECT_EQ(waited.status, 4) << waited.describe();
  EXPECT_NE(waited.failure.find("timed out"), std::string::npos) << waited.describe();
}

TEST_F(Harness, ServesWasmAsWasmAndTakesUploads) {
  TempDir uploads("web-uploads");
  // compileStreaming rejects a response whose type is not application/wasm, so "compiled" proves
  // the served type as well as the module. The promises are awaited, so each result is the
  // resolved value.
  const BrowseRun run =
      browse(root.path(), "harness.html",
             {"--wait-title", "ready", "--upload-dir", uploads.path(), "--eval",
              "WebAssembly.compileStreaming(fetch('tiny.wasm')).then(() => 'compiled')", "--eval",
              "fetch('upload/three.bin', {method: 'PUT', body: new Uint8Array([1, 2, 3])}).then(r => r.status)",
              "--eval", "fetch('upload/../escape.bin', {method: 'PUT', body: 'x'}).then(r => r.status)"});
  // The report is parsed whatever the exit status, so evals can still be checked after a status of
  // 3.
  ASSERT_EQ(run.status, 3) << "the refused upload is logged as a failed load: " << run.describe();
  EXPECT_EQ(run.evals[0], "compiled");
  EXPECT_EQ(run.evals[1], 204);
  EXPECT_EQ(readFile(uploads / "three.bin"), std::string("\1\2\3", 3));
  EXPECT_EQ(run.evals[2], 403);
  // The browser resolves "upload/../escape.bin" to escape.bin beside the page before it sends the
  // request, which is why the file is looked for in root.
  EXPECT_FALSE(std::filesystem::exists(root / "escape.bin"));
}

// The page must still reach "ready" without WebGL 2, or the wait would time out before either
// expression is evaluated.
TEST_F(Harness, WithWebGL2TurnedOffThePageHasNone) {
  const BrowseRun run = browse(root.path(), "harness.html",
                               {"--wait-title", "ready", "--chromium-flag=--disable-webgl2", "--eval",
                                "document.body.dataset.webgl2", "--eval",
                                "Boolean(document.createElement('canvas').getContext('webgl'))"});
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_EQ(run.evals[0], "no");
  // A JSON boolean this time, since Boolean() returns one, not a dataset string as in the line
  // above.
  EXPECT_EQ(run.evals[1], true) << "only WebGL 2 is off, WebGL 1 stays";
}

}  // namespace
