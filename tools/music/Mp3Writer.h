// Encodes the finished track to MP3 with LAME (constant bit rate, no ID3
// tags, so the bytes depend on the samples alone). It writes the LAME tag
// frame over the placeholder frame at the start of the file: the tag carries
// the encoder delay and padding, and without it a decoder returns the music
// about 50 ms late, off the beat grid.
#pragma once

#include <string>

#include "tools/music/StereoBuffer.h"

class Mp3Writer {
 public:
  explicit Mp3Writer(int kilobitsPerSecond) : bitrate(kilobitsPerSecond) {}

  // Checks up front that path can be created, so a bad path fails before
  // the render rather than after it.
  static bool canWrite(const std::string& path, std::string& error);

  // Returns false and fills error with a one-line reason when it fails.
  bool write(const std::string& path, const StereoBuffer& pcm, std::string& error) const;

 private:
  int bitrate;
};
