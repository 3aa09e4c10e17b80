/*
 * Builds MP3 test inputs whose source samples are known, along with the file and directory helpers
 * that tests need to hold them. A test takes PCM from chirpPcm, hands it to writeMp3 and can
 * compare a decode with the samples it kept. writeMp3 assembles the whole stream in memory and
 * leaves the disk to writeFile.
 */
#include "tests/audio/TestMp3.h"

#include <lame/lame.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<int16_t> chirpPcm(int frames) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
  const double rate = 44100.0;
  const double seconds = frames / rate;
  for (int i = 0; i < frames; ++i) {
    const double t = i / rate;
    // Instantaneous frequency 200 Hz -> 4 kHz (left), 4 kHz -> 200 Hz (right).
    const double k = (4000.0 - 200.0) / seconds;
    // The phase is the integral of the frequency, hence the factor 0.5. Over one second k is 3800,
    // so the left pitch ends at 200 + 3800 = 4000 Hz.
    const double left = std::sin(2 * M_PI * (200.0 * t + 0.5 * k * t * t));
    const double right = std::sin(2 * M_PI * (4000.0 * t - 0.5 * k * t * t));
    pcm[2 * i] = static_cast<int16_t>(12000 * left);
    pcm[2 * i + 1] = static_cast<int16_t>(9000 * right);
  }
  return pcm;
}

void writeMp3(const std::string& path, const std::vector<int16_t>& pcm, bool withTag, int rate, int channels) {
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_num_channels(lame, channels);
  if (channels == 1) lame_set_mode(lame, MONO);
  lame_set_brate(lame, 128 * channels);
  lame_set_quality(lame, 2);
  lame_set_bWriteVbrTag(lame, 1);  // reserves the tag frame at the start
  if (lame_init_params(lame) < 0) throw std::runtime_error("lame_init_params failed");

  const int frames = static_cast<int>(pcm.size() / channels);
  // LAME's worst case for one encode call is 1.25 bytes a frame plus 7200; doubling it leaves room
  // for the flush, which is appended behind the first n bytes.
  std::vector<unsigned char> out(static_cast<size_t>(1.25 * frames + 7200) * 2);
  short* samples = const_cast<short*>(pcm.data());
  int n = channels == 2 ? lame_encode_buffer_interleaved(lame, samples, frames, out.data(), static_cast<int>(out.size()))
                        : lame_encode_buffer(lame, samples, samples, frames, out.data(), static_cast<int>(out.size()));
  if (n < 0) throw std::runtime_error("lame_encode_buffer_interleaved failed");
  int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
  if (m < 0) throw std::runtime_error("lame_encode_flush failed");
  out.resize(static_cast<size_t>(n + m));

  // Only after the flush does LAME know the delay and padding; the frame it
  // returns replaces the blank one it emitted first.
  if (withTag) {
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("no LAME tag frame");
    std::copy(tag, tag + tagSize, out.begin());
  }
  lame_close(lame);
  writeFile(path, std::string(out.begin(), out.end()));
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers both steps.
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  // A missing file and an empty one both come back as an empty string.
  text << file.rdbuf();
  return text.str();
}

std::string makeTempDir() {
  char pattern[] = "/tmp/demo-audio-XXXXXX";
  // mkdtemp fills in the X's in place, so pattern must be a writable array.
  const char* dir = mkdtemp(pattern);
  if (!dir) throw std::runtime_error("mkdtemp failed");
  return dir;
}

void removeTempDir(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
