// Demo: the one object that owns the running production: the music, the two
// layer lists, the post stage and the text overlay. update() and render() are
// the two halves of every loop turn; render() is the frame pipeline (depth
// pre-pass, colour pass, post chain, text, clock advance).
// It does not build scenes (the start-up script and its builders do, appending
// to the lists directly). The show itself never frees one; a rewind (Show.h)
// replaces it by a new one over the same loaded parts and deletes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

class BloomNode;
class CameraLayer;
class Channel;
class Layer;
class Sound;
class SoundSystem;
class TextOverlay;
class DemoClock;
class Transformation;

// Something the builders made that no node owns (transformations, meshes,
// materials, emitters, curves, their arrays): the Demo keeps it to free it.
class DemoPart {
 public:
  virtual ~DemoPart() = default;
};

template <class T>
class OwnedPart : public DemoPart {
 public:
  explicit OwnedPart(T* part) : part(part) {}
  // Deleted as the type it was made as: the bases have no virtual destructor.
  ~OwnedPart() override { delete part; }

 private:
  T* part;
};

template <class T>
class OwnedArray : public DemoPart {
 public:
  explicit OwnedArray(T* array) : array(array) {}
  ~OwnedArray() override { delete[] array; }

 private:
  T* array;
};

class Demo {
 public:
  // Creates the clock and publishes it in gClock before the post stage and
  // the text overlay, which may read it. gFont must already exist. With
  // musicEnabled false no sound call is ever made.
  Demo(std::string musicPath, bool musicEnabled);
  // A new show over what `loaded` loaded: it takes over the sound back-end
  // (music, channel) and the post stage, which `loaded` then no longer has,
  // and creates its own clock (published in gClock, with loaded's tick
  // source) and text overlay. Nothing is registered yet and nothing started.
  explicit Demo(Demo* loaded);
  // Frees the layers, every node reachable from their roots, the parts, the
  // text overlay and the clock it made, then whatever of the loaded parts it
  // still holds.
  ~Demo();

  // The builders' objects no node owns; freed with the Demo.
  template <class T>
  T* keep(T* part) {
    parts.push_back(std::make_unique<OwnedPart<T>>(part));
    return part;
  }
  template <class T>
  T* keepArray(T* array) {
    parts.push_back(std::make_unique<OwnedArray<T>>(array));
    return array;
  }

  // Once, after the start-up script: opens the sound device and decodes the
  // music, then primes the layers.
  void prepare();
  // Every layer on its first window, its root's updated flags cleared.
  void primeLayers();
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
  DemoClock* clock = nullptr;
  std::vector<std::unique_ptr<DemoPart>> parts;

  // Both scene passes, the post chain and the text, into whatever the
  // window framebuffer is; no clock step.
  void drawFrame();
};

extern Demo* gDemo;

// The start-up script's form of TextOverlay::add. It lives with the Demo,
// which owns the overlay, so that text/ never reaches up into runtime/.
void addText(Demo* demo, float startTime, float endTime, const std::string& text, float scale, float r, float g,
             float b, float a, Transformation* transformation);
