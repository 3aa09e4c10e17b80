// Demo: the one object that owns the running production: the music, the two
// layer lists, the post stage and the text overlay. update() and render() are
// the two halves of every loop turn; render() is the frame pipeline (depth
// pre-pass, colour pass, post chain, text, clock advance).
// It does not build scenes (the start-up script and its builders do, appending
// to the lists directly) and it never frees anything: the process ends in exit.
#pragma once

#include <string>
#include <vector>

class BloomNode;
class CameraLayer;
class Channel;
class Layer;
class Sound;
class SoundSystem;
class TextOverlay;
class Transformation;

class Demo {
 public:
  // Creates the clock and publishes it in gClock before the post stage and
  // the text overlay, which may read it. gFont must already exist. With
  // musicEnabled false no sound call is ever made.
  Demo(std::string musicPath, bool musicEnabled);

  // Once, after the start-up script: opens the sound device and decodes the
  // music, then primes every layer on its first window.
  void prepare();
  // Layers (camera layers first), sound housekeeping and rate, the post sync
  // value, the text. Does nothing at all while no layer is registered.
  void update();
  // The frame pipeline. The first call starts the clock and the music
  // together; the last step is the clock advance, which may end the process.
  void render();
  // Once, after prepare() and before the first frame: draws the first
  // frame's layers, then every layer, through both passes, the post chain
  // and the text into the window, with the clock standing at 0, so that
  // llvmpipe builds the shader variants those frames need here instead of
  // in them (tens of ms each). Every GL and library state it touches is put
  // back (StateSnapshot), and the first frame overwrites every pixel it
  // drew that anything reads, so the show's frames stay byte for byte the
  // same. It updates nothing and draws no rand().
  void warmUp();

  bool started = false;
  // Sound back-end objects; each stays null until its moment has come and
  // succeeded, and a null one makes the later steps silently do nothing.
  SoundSystem* soundSystem = nullptr;
  Sound* music = nullptr;
  Channel* musicChannel = nullptr;
  bool musicEnabled;
  std::string musicPath;
  TextOverlay* textOverlay = nullptr;
  // Registration order is drawing order; append before prepare() only.
  std::vector<Layer*> layers;
  std::vector<CameraLayer*> cameraLayers;
  BloomNode* postStage = nullptr;

 private:
  // Both scene passes, the post chain and the text, into whatever the
  // window framebuffer is; no clock step.
  void drawFrame();
};

extern Demo* gDemo;

// The start-up script's form of TextOverlay::add. It lives with the Demo,
// which owns the overlay, so that text/ never reaches up into runtime/.
void addText(Demo* demo, float startTime, float endTime, const std::string& text, float scale, float r, float g,
             float b, float a, Transformation* transformation);
