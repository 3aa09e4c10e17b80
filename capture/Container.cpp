#include "capture/Container.h"

#include "capture/FilePath.h"

namespace {

// H.264 is yuv420p by the BT.709 matrix in limited range, and tagged so
// (matrix, primaries, transfer, range): players and video sites then show
// the colours the demo shows. Untagged, most of them assume BT.601 for
// anything below HD and shift every hue.
// The matrix is chosen in the scaler, not left to -pix_fmt, whose automatic
// conversion uses BT.601. bitexact keeps swscale off its CPU-specific paths,
// so a part rendered on another machine converts the same pixels to the
// same bytes. setparams marks the frames with the whole BT.709 description:
// FFmpeg 7 takes the stream's from the frames, where the scaler sets only
// matrix and range, and the output options alone then leave primaries and
// transfer "unknown".
// veryfast: x264's medium took a quarter of a whole-show capture's CPU (62 ms
// a frame, beside about 150 for rendering); veryfast takes 26, at 0.4 dB less
// PSNR (42.1 dB) and a tenth more bytes at this CRF.
std::vector<std::string> h264(int crf) {
  return {"-vf",
          "scale=out_color_matrix=bt709:out_range=tv:flags=accurate_rnd+bitexact,"
          "setparams=color_primaries=bt709:color_trc=bt709:colorspace=bt709:range=tv",
          "-c:v", "libx264",
          "-preset", "veryfast", "-crf", std::to_string(crf), "-pix_fmt", "yuv420p", "-colorspace", "bt709",
          "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv"};
}

// FFV1 stores rgb24 as planar RGB after its reversible colour transform:
// every pixel comes back as it was read from GL.
std::vector<std::string> ffv1(int) { return {"-c:v", "ffv1", "-level", "3", "-pix_fmt", "rgb24"}; }

}  // namespace

const std::vector<Container>& containers() {
  static const std::vector<Container> all = {
      {".mp4", "H.264", true, h264, {"-c:a", "aac", "-b:a", "256k"}, {"-f", "mp4", "-movflags", "+faststart"}, ".m4a",
       true},
      {".mkv", "lossless FFV1", false, ffv1, {"-c:a", "flac"}, {"-f", "matroska"}, ".mka", false},
  };
  return all;
}

const Container* containerFor(const std::string& file) {
  for (const Container& c : containers())
    if (hasSuffix(file, c.suffix)) return &c;
  return nullptr;
}

std::string containerChoices() {
  std::string text;
  const std::vector<Container>& all = containers();
  for (size_t i = 0; i < all.size(); ++i) {
    if (i > 0) text += i + 1 == all.size() ? " or " : ", ";
    text += std::string(all[i].suffix) + " (" + all[i].codecs + ")";
  }
  return text;
}

std::vector<std::string> fileArguments(const Container& container) {
  std::vector<std::string> args = container.muxerArguments;
  args.insert(args.end(), {"-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact"});
  return args;
}
