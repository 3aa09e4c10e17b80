// Small MP3 files made at test time with LAME, and the raw PCM they came from,
// so a decode can be compared against exactly what the encoder was given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// frames of interleaved stereo 44.1 kHz: a rising chirp on the left, a falling
// one on the right. Every stretch of it is different from every other, so a
// decode shifted by even one sample no longer lines up.
std::vector<int16_t> chirpPcm(int frames);

// Encodes pcm (interleaved, channels per frame, at rate) to path, CBR.
// withTag false leaves the LAME tag frame blank, as an encoder that never
// rewrites it after flushing would: the decoder then cannot trim the
// encoder delay.
void writeMp3(const std::string& path, const std::vector<int16_t>& pcm, bool withTag = true, int rate = 44100,
              int channels = 2);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// A fresh empty directory under /tmp, for one test's files, and its removal.
std::string makeTempDir();
void removeTempDir(const std::string& dir);
