// The Demo's sound moments on the disk audio driver: nothing plays before
// the first frame, the first render starts the music from sample 0, the rate
// follows the clock's speed, and a bad music file leaves the show silent.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <stdlib.h>

#include "audio/Channel.h"
#include "audio/Sound.h"
#include "audio/SoundSystem.h"
#include "gpu/ShaderLibrary.h"
#include "post/BloomNode.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Layer.h"
#include "scene/SceneNode.h"
#include "tests/audio/TestMp3.h"
#include "tests/support/GLTest.h"
#include "tests/support/PipelineState.h"
#include "text/Font.h"
#include "text/TextOverlay.h"

namespace {

// Each test drives a real Demo by hand through prepare, update and render, while SDL writes the
// sound it would play to device.raw in a temporary directory.
class DemoMusic : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    dir = makeTempDir();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir + "/device.raw").c_str(), 1);
    // About one buffer's length in whole milliseconds, so the disk driver consumes sound at
    // roughly real time.
    setenv("SDL_DISKAUDIODELAY", "23", 1);
    if (!gFont) gFont = new Font;
  }
  void TearDown() override {
    // This must come before removeTempDir, because the device file lies in that directory. A test
    // that stops before make() leaves a null pointer, which delete accepts.
    delete demo;  // closes the device
    unsetenv("SDL_AUDIODRIVER");
    removeTempDir(dir);
    resetPipelineState();
    GLTest::TearDown();
  }
  void make(const std::string& music) {
    testing::internal::CaptureStdout();
    demo = new Demo(music, true);
    testing::internal::GetCapturedStdout();
    Layer* layer = new Layer(new SceneNode);
    layer->addWindow(0, 100);
    demo->layers.push_back(layer);
  }
  std::string dir;
  Demo* demo = nullptr;
};

TEST_F(DemoMusic, FirstRenderStartsTheMusicFromSampleZeroAndRateFollowsSpeed) {
  writeMp3(dir + "/music.mp3", chirpPcm(20000));
  make(dir + "/music.mp3");
  demo->prepare();
  ASSERT_TRUE(demo->music);
  demo->update();
  EXPECT_FALSE(demo->musicChannel) << "nothing plays before the first frame";
  demo->render();
  ASSERT_TRUE(demo->musicChannel);
  demo->update();
  EXPECT_EQ(demo->musicChannel->frequency(), 44100.0f);
  // Gives up after 1000 waits of 10 ms, about 10 s, so a stuck channel fails the assertion below
  // instead of hanging the run.
  for (int i = 0; i < 1000 && !demo->musicChannel->finished(); ++i) SDL_Delay(10);
  ASSERT_TRUE(demo->musicChannel->finished());
  SDL_Delay(60);

  // Samples are 16 bits wide, hence two bytes each; the offsets below are all in bytes.
  const std::string pcm(reinterpret_cast<const char*>(demo->music->samples.data()), demo->music->samples.size() * 2);
  // Closing the device completes the file before it is read. The pointer is cleared because
  // TearDown still deletes the demo.
  delete demo->soundSystem;
  demo->soundSystem = nullptr;
  demo->musicEnabled = false;
  const std::string written = readFile(dir + "/device.raw");
  // The PCM may itself open with zero bytes, so those are taken off: first sound at byte 4098 with
  // two leading zeros in the PCM gives a start of 4096.
  const size_t start = written.find_first_not_of('\0') - pcm.find_first_not_of('\0');
  EXPECT_EQ(start % (AudioBufferFrames * 4), 0u);
  EXPECT_TRUE(written.compare(start, pcm.size(), pcm) == 0);
}

TEST_F(DemoMusic, SpeedSetsTheFrequencyOnlyWithinItsRange) {
  writeMp3(dir + "/music.mp3", chirpPcm(4000));
  make(dir + "/music.mp3");
  demo->prepare();
  demo->update();
  demo->render();
  ASSERT_TRUE(demo->musicChannel);
  // The order matters: 2.0 gives 2 x 44100 = 88200, and the out-of-range 11.0 must leave that rate
  // standing, as -1.0 must keep the 22050 set by 0.5.
  const struct {
    float speed;
    float expect;
  } cases[] = {{2.0f, 88200.0f}, {11.0f, 88200.0f}, {0.5f, 22050.0f}, {-1.0f, 22050.0f}, {1.0f, 44100.0f}};
  for (const auto& c : cases) {
    gClock->speed = c.speed;
    demo->update();
    EXPECT_EQ(demo->musicChannel->frequency(), c.expect) << c.speed;
  }
}

TEST_F(DemoMusic, MissingMusicRunsSilentlyWithOneLine) {
  make(dir + "/nothing-here.mp3");
  testing::internal::CaptureStderr();
  demo->prepare();
  demo->update();
  demo->render();
  demo->update();
  const std::string err = testing::internal::GetCapturedStderr();
  // SDL's disk driver adds its own warning lines; ours is one line.
  const size_t line = err.find("Music off");
  ASSERT_NE(line, std::string::npos) << err;
  // Searching on from one past the first match shows that the later update and render calls do not
  // repeat the message.
  EXPECT_EQ(err.find("Music off", line + 1), std::string::npos) << err;
  EXPECT_NE(err.find("nothing-here.mp3", line), std::string::npos) << err;
  EXPECT_FALSE(demo->music);
  EXPECT_FALSE(demo->musicChannel);
  EXPECT_TRUE(demo->started);
}

}  // namespace
