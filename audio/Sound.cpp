#include "audio/Sound.h"

#include <mpg123.h>

#include <cstring>
#include <memory>

namespace {

struct HandleCloser {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

Sound* Sound::decode(const std::string& path, std::string* whyNot) {
  // Since mpg123 1.27 this only reports success; older ones need it once.
  mpg123_init();
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &error));
  if (!handle) {
    *whyNot = std::string("cannot create an MP3 decoder: ") + mpg123_plain_strerror(error);
    return nullptr;
  }
  // One fixed output format; mono files are widened to stereo by mpg123.
  // Gapless is mpg123's default, set anyway: without it sample 0 lags 1,104
  // samples behind the encoder's input.
  mpg123_param(handle.get(), MPG123_GAPLESS, 1, 0.0);
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(handle.get());
  mpg123_format(handle.get(), MusicRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);

  if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
    *whyNot = "cannot open " + quoted(path) + ": " + mpg123_strerror(handle.get()) + " (put the MP3 file there)";
    return nullptr;
  }
  // mpg123_open accepts any bytes; only finding a frame proves it is MPEG
  // audio. Other rates are resampled by mpg123 to the one we play.
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
    *whyNot = quoted(path) + " is empty or not MPEG audio (replace it with a 44.1 kHz MP3)";
    return nullptr;
  }

  Sound* sound = new Sound;
  const size_t maxSamples = static_cast<size_t>(MaxMusicSeconds * MusicRate) * MusicChannels;
  unsigned char buffer[16384];
  for (;;) {
    size_t done = 0;
    int result = mpg123_read(handle.get(), buffer, sizeof buffer, &done);
    const size_t count = done / sizeof(int16_t);
    const size_t room = maxSamples - sound->samples.size();
    const size_t take = count < room ? count : room;
    const size_t old = sound->samples.size();
    sound->samples.resize(old + take);
    std::memcpy(sound->samples.data() + old, buffer, take * sizeof(int16_t));
    if (take < count) {
      sound->truncated = true;
      break;
    }
    if (result == MPG123_DONE) break;
    // A format change is harmless: the output format is fixed.
    if (result == MPG123_OK || result == MPG123_NEW_FORMAT) continue;
    *whyNot = quoted(path) + " fails to decode: " + mpg123_strerror(handle.get()) + " (re-encode it)";
    delete sound;
    return nullptr;
  }
  if (sound->samples.empty()) {
    *whyNot = quoted(path) + " decodes to no audio at all (re-encode it)";
    delete sound;
    return nullptr;
  }
  return sound;
}
