// The file is written to a temporary name and renamed at the end, so an
// interrupted build never leaves a truncated music file that looks current.
#include "tools/music/Mp3Writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "tools/music/SongTiming.h"

namespace {

// Turns float samples into a finished MP3: the settings go to the encoder, the samples pass
// through it in chunks, the flush drains what it still holds, the tag frame overwrites the start
// and the rename publishes the result. The order matters, since the tag sums up the whole stream
// and needs the flush done. The deleters clean up on an early return.
struct LameDeleter {
  void operator()(lame_global_flags* gf) const { lame_close(gf); }
};
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

// Probes the temporary name, not path itself, so a track already there stays untouched.
bool Mp3Writer::canWrite(const std::string& path, std::string& error) {
  const std::string temporary = path + ".part";
  FILE* probe = std::fopen(temporary.c_str(), "wb");
  if (!probe) {
    error = "cannot write " + temporary + ": check that the data folder exists and is writable";
    return false;
  }
  std::fclose(probe);
  std::remove(temporary.c_str());
  return true;
}

bool Mp3Writer::write(const std::string& path, const StereoBuffer& pcm, std::string& error) const {
  std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
  if (!gf) {
    error = "lame_init failed: out of memory?";
    return false;
  }
  lame_set_num_channels(gf.get(), song::Channels);
  lame_set_in_samplerate(gf.get(), song::SampleRate);
  lame_set_out_samplerate(gf.get(), song::SampleRate);
  lame_set_mode(gf.get(), JOINT_STEREO);
  lame_set_brate(gf.get(), bitrate);
  lame_set_VBR(gf.get(), vbr_off);
  lame_set_quality(gf.get(), 7);
  lame_set_bWriteVbrTag(gf.get(), 1);
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) {
    error = "lame_init_params rejected the settings (" + std::to_string(bitrate) + " kbps, 44.1 kHz stereo)";
    return false;
  }

  const std::string temporary = path + ".part";
  std::unique_ptr<FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + temporary + ": check that the data folder exists and is writable";
    return false;
  }

  const int chunk = 8192;
  // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes, here 10240 + 7200 =
  // 17440, so the buffer must grow with the chunk.
  std::vector<unsigned char> mp3(size_t(1.25 * chunk + 7200));
  for (int64_t at = 0; at < pcm.frames(); at += chunk) {
    int count = int(std::min<int64_t>(chunk, pcm.frames() - at));
    int bytes = lame_encode_buffer_ieee_float(gf.get(), pcm.left.data() + at, pcm.right.data() + at, count,
                                              mp3.data(), int(mp3.size()));
    // The sign is tested first, because the cast would turn an error code into a huge size. Zero
    // bytes is normal: LAME holds samples back until a frame is full.
    if (bytes < 0 || std::fwrite(mp3.data(), 1, size_t(bytes), file.get()) != size_t(bytes)) {
      error = "MP3 encoding or writing failed at frame " + std::to_string(at) + " of " + temporary;
      return false;
    }
  }
  int bytes = lame_encode_flush(gf.get(), mp3.data(), int(mp3.size()));
  if (bytes < 0 || std::fwrite(mp3.data(), 1, size_t(bytes), file.get()) != size_t(bytes)) {
    error = "MP3 flush failed while writing " + temporary;
    return false;
  }

  // The tag frame has the size of the placeholder LAME put first, and there
  // is no ID3 tag before it, so it goes at offset 0.
  std::vector<unsigned char> tag(2880);
  size_t tagBytes = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
  // LAME returns the size it needs when the buffer is too small, so a larger result means tag
  // holds nothing to write.
  if (tagBytes == 0 || tagBytes > tag.size() || std::fseek(file.get(), 0, SEEK_SET) != 0 ||
      std::fwrite(tag.data(), 1, tagBytes, file.get()) != tagBytes) {
    error = "could not write the LAME tag frame into " + temporary + "; gapless decoding would be off";
    return false;
  }
  // Closed by hand because buffered data may fail to reach the disk only now, and the deleter
  // ignores that result. release() prevents a second close.
  if (std::fclose(file.release()) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "could not finish " + path + " (close or rename of " + temporary + " failed)";
    return false;
  }
  return true;
}
