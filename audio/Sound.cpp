#include "audio/Sound.h"

#include <mpg123.h>
#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/DataFile.h"

namespace {

struct HandleCloser {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string seconds(size_t frames) {
  char text[32];
  snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) / MusicRate);
  return text;
}

}  // namespace

Sound* Sound::decode(const std::string& path, std::string* whyNot) {
  // Opened here and handed over as a descriptor: mpg123_open's own open()
  // would wait for ever on a FIFO. Declared first, so closed last.
  DataFile file(path);
  if (!file.ok()) {
    *whyNot = "cannot open " + quoted(path) + ": " + file.whyNot() + " (put the MP3 file there)";
    return nullptr;
  }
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

  if (mpg123_open_fd(handle.get(), file.fd()) != MPG123_OK) {
    *whyNot = "cannot open " + quoted(path) + ": " + mpg123_strerror(handle.get()) + " (put the MP3 file there)";
    return nullptr;
  }
  // Opening accepts any bytes; only finding a frame proves it is MPEG
  // audio. Other rates are resampled by mpg123 to the one we play.
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
    *whyNot = quoted(path) + " is empty or not MPEG audio (replace it with a 44.1 kHz MP3)";
    return nullptr;
  }

  // The length the Info tag promises, read before decoding: at the end of
  // the stream mpg123 replaces it by what it found. Without the tag (no
  // encoder delay known either) it is a guess from the file size, which
  // says nothing about a cut.
  long delay = -1;
  off_t expected = 0;
  if (mpg123_getstate(handle.get(), MPG123_ENC_DELAY, &delay, nullptr) == MPG123_OK && delay >= 0)
    expected = mpg123_length(handle.get());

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
    if (sound->samples.empty()) {
      *whyNot = quoted(path) + " fails to decode: " + mpg123_strerror(handle.get()) + " (re-encode it)";
      delete sound;
      return nullptr;
    }
    // Damage part-way: the music stops there, as at the end of a file cut
    // short. Resyncing past the damage would lose an unknown stretch, and
    // the clock does not follow the music: every later beat would be heard
    // early for the rest of the show.
    sound->cutShort = "fails to decode at " + seconds(sound->frames()) + " (" + mpg123_strerror(handle.get()) + ")";
    break;
  }
  if (sound->samples.empty()) {
    *whyNot = quoted(path) + " decodes to no audio at all (re-encode it)";
    delete sound;
    return nullptr;
  }
  // A file cut short decodes cleanly to its last whole frame; only the
  // length its encoder wrote in the Info tag tells (see expected).
  if (sound->cutShort.empty() && !sound->truncated && expected > static_cast<off_t>(sound->frames()))
    sound->cutShort = "ends at " + seconds(sound->frames()) + " of its " + seconds(static_cast<size_t>(expected)) +
                      " (the file is cut short)";
  return sound;
}

Sound* Sound::decodeForShow(const std::string& path) {
  std::string why;
  Sound* sound = decode(path, &why);
  if (!sound) {
    fprintf(stderr, "Music off, the show runs silently: %s\n", why.c_str());
    return nullptr;
  }
  if (!sound->cutShort.empty())
    fprintf(stderr, "Music: \"%s\" %s; the rest of the show runs silently (re-encode or copy it again)\n",
            path.c_str(), sound->cutShort.c_str());
  if (sound->truncated)
    fprintf(stderr, "Music: \"%s\" runs past %.0f s; only its start is played\n", path.c_str(), MaxMusicSeconds);
  return sound;
}
