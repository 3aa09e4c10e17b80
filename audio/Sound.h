// Sound: one music file decoded completely into memory as 44.1 kHz, 16-bit,
// interleaved stereo PCM, so playback never reads the file or decodes while
// the show runs. Decoding is gapless: sample 0 is the first sample the encoder
// was given (LAME's delay and padding are trimmed), which keeps the music on
// the clock's beat grid.
// It does not play anything (Channel does). Files at other rates are
// resampled by the decoder, which then cannot promise sample-exact timing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const int MusicRate = 44100;
const int MusicChannels = 2;
// Decoding stops here: a huge or endless stream cannot eat the memory. The
// show lasts 180 s, so the cap cuts nothing a viewer could hear.
const double MaxMusicSeconds = 400.0;

class Sound {
 public:
  // The whole file, or nullptr with *whyNot saying what is wrong with it
  // (missing, not a regular file, empty, not MPEG audio, no good frame at
  // all). A decode error after good audio keeps that audio (see cutShort).
  static Sound* decode(const std::string& path, std::string* whyNot);
  // decode for the show, saying on stderr what a listener misses: nullptr
  // after one line that the music is off and why; a file cut short or
  // running past MaxMusicSeconds plays what it has, after its line.
  static Sound* decodeForShow(const std::string& path);

  size_t frames() const { return samples.size() / MusicChannels; }

  std::vector<int16_t> samples;  // L, R, L, R, ...
  bool truncated = false;        // the file ran past MaxMusicSeconds
  // Not empty when the music ends before the file says it should: damaged
  // part-way or cut short. What is there plays; what it says is why the rest
  // is silence.
  std::string cutShort;
};
