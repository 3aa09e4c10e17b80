// The image loader against hostile files. Every bad file goes through the
// AddressSanitizer child (exit code, the one-line message, no stray access);
// the formats it accepts are checked pixel by pixel in process.
#include "gpu/ImageLoader.h"

#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/gpu/BmpFile.h"
#include "tests/support/GLTest.h"
#include "tests/support/Process.h"

namespace {

// Feeds BMP files built in memory to the image loader and checks either its refusal or its decoded
// result. A BmpLayout describes an image, makeBmp turns it into bytes, and patched or truncated
// damages those bytes for the bad cases. The bytes are written into a temporary directory that
// SetUp makes for each test and TearDown deletes. They are then loaded through loadBmp24 in
// process or by the GPU_CHILD program. For good files the same layout also yields the expected
// colours and size, so a new format needs only a new entry in goodCases.
class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/gpuimages-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override {
    std::string cmd = "rm -rf " + dir;
    EXPECT_EQ(system(cmd.c_str()), 0);
  }
  std::string put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir + "/" + name;
    writeFile(path, bytes);
    return path;
  }
  std::string dir;
};

// Builds a valid file and overwrites one header field at byte offset field. The width counts
// bytes: 2 writes 16 bits, and the default 4 writes 32, which would spill into the neighbour of a
// 16-bit field such as BmpBits.
std::vector<uint8_t> patched(BmpLayout layout, size_t field, uint32_t value, int width = 4) {
  std::vector<uint8_t> b = makeBmp(layout);
  if (width == 2)
    putU16(b, field, value);
  else
    putU32(b, field, value);
  return b;
}

// Takes its own copy, so the caller's bytes stay whole. A size above the current one would pad
// with zeros instead of cutting.
std::vector<uint8_t> truncated(std::vector<uint8_t> b, size_t size) {
  b.resize(size);
  return b;
}

BmpLayout paletted(int bits) {
  BmpLayout s;
  s.bits = bits;
  s.width = 7;
  s.height = 5;
  // Entries are 0xRRGGBB. Blue falls by one per entry, so no two colours are equal and a wrong
  // index shows: entry 0 is 0x0000FF, entry 1 is 0x250BFE.
  for (int i = 0; i < (1 << bits) && i < 256; ++i) s.palette.push_back(uint32_t(i * 37 % 256) << 16 | uint32_t(i * 11 % 256) << 8 | uint32_t(255 - i));
  // The modulo keeps each index inside the palette: at 4 bits, x = 6, y = 4 gives 18 % 16 = 2. The
  // depth is captured by value because the lambda outlives this call.
  s.pixel = [bits](int x, int y) { return uint32_t(x + 3 * y) % (1u << bits); };
  return s;
}

BmpLayout withInfoHeader(BmpLayout s, uint32_t infoSize) {
  s.infoSize = infoSize;
  return s;
}

// What a case puts at the image's path: bytes, or something that is no file.
using Maker = std::function<void(const std::string& path)>;
// The lambda holds its own copy of the bytes, since it runs only when the test loop reaches its
// case.
Maker bytes(std::vector<uint8_t> b) {
  return [b](const std::string& path) { writeFile(path, b); };
}
// Sparse: the size costs no disk and no time.
Maker sparse(std::vector<uint8_t> head, off_t size) {
  // Growing a file with truncate makes the added range read as zeros. The lambda returns nothing
  // because ASSERT_EQ works only in void functions.
  return [head, size](const std::string& path) {
    writeFile(path, head);
    ASSERT_EQ(truncate(path.c_str(), size), 0);
  };
}

struct BadCase {
  const char* name;
  Maker make;
  const char* reason;  // part of the reason the message must give
};

TEST_F(ImageFiles, BadImagesPrintOneLineAndExit1) {
  const BmpLayout plain;
  BmpLayout rle = paletted(8);
  rle.compression = 1;
  std::vector<uint8_t> huge = makeBmp(plain);
  putU32(huge, BmpWidth, 20000);
  putU32(huge, BmpHeight, 20000);
  // A 124-byte header announced in a file laid out with a 40-byte one.
  BmpLayout bigger;
  bigger.width = bigger.height = 8;
  // At 8 x 8 the pixels take 192 bytes and the file 246, so a header ending at 14 + 124 = 138
  // still fits and the pixel offset is what fails. The default 4 x 4 file has only 102 bytes and
  // would be reported as truncated.
  std::vector<uint8_t> liar = patched(bigger, BmpInfoSize, 124);
  // The byte counts in the reasons follow from the layouts: 24-bit pixels end at 54 + 4 * 12 =
  // 102, and a full 8-bit palette ends at 54 + 256 * 4 = 1078. Changing a BmpLayout default
  // changes these texts too.
  const BadCase cases[] = {
      {"empty", bytes({}), "too short"},
      {"truncated header", bytes(truncated(makeBmp(plain), 40)), "too short"},
      {"truncated pixels", bytes(truncated(makeBmp(plain), makeBmp(plain).size() - 5)),
       "truncated file (pixel data ends at byte 102 of 97)"},
      {"no signature", bytes(patched(plain, 0, 'X' | 'M' << 8, 2)), "not a BMP"},
      {"OS/2 header", bytes(patched(plain, BmpInfoSize, 12)), "info header"},
      {"two planes", bytes(patched(plain, BmpPlanes, 2, 2)), "plane"},
      {"0 bpp", bytes(patched(plain, BmpBits, 0, 2)), "bit depth"},
      {"2 bpp", bytes(patched(plain, BmpBits, 2, 2)), "bit depth"},
      {"256 bpp", bytes(patched(plain, BmpBits, 256, 2)), "bit depth"},
      {"65535 bpp", bytes(patched(plain, BmpBits, 65535, 2)), "bit depth"},
      {"RLE", bytes(makeBmp(rle)), "compressed"},
      {"width 0", bytes(patched(plain, BmpWidth, 0)), "size"},
      {"negative width", bytes(patched(plain, BmpWidth, uint32_t(-4))), "size"},
      {"height 0", bytes(patched(plain, BmpHeight, 0)), "size"},
      {"height INT_MIN", bytes(patched(plain, BmpHeight, uint32_t(INT_MIN))), "height"},
      {"20000 x 20000 header", bytes(huge), "size"},
      {"pixel offset past the end", bytes(patched(plain, BmpDataOffset, 0xFFFFFFF0u)), "truncated"},
      {"pixel offset 0", bytes(patched(plain, BmpDataOffset, 0)),
       "pixel data offset 0 points into the header, which ends at byte 54"},
      {"info header size lies", bytes(liar), "pixel data offset 54 points into the header, which ends at byte 138"},
      {"info header past the end", bytes(truncated(patched(plain, BmpInfoSize, 124), 100)),
       "truncated file (the 124-byte info header ends at byte 138 of 100)"},
      {"palette offset inside the palette", bytes(patched(paletted(8), BmpDataOffset, 100)),
       "pixel data offset 100 points into the header or palette, which end at byte 1078"},
      {"palette bigger than the depth", bytes(patched(paletted(4), BmpColorsUsed, 1000)), "palette"},
      {"palette past the end", bytes(truncated(makeBmp(paletted(8)), 54 + 100)),
       "truncated file (the palette ends at byte 1078 of 154)"},
      {"directory", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); },
       "is a directory, not a file"},
      // Would block the loader in open() for ever: no writer ever comes.
      {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
       "is a FIFO, not a regular file"},
      // Its size does not fit SDL's int seek offsets: read as 0 bytes, once.
      {"4 GiB of zeros", sparse({}, off_t(4) << 30), "not a BMP file"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + "bad.bmp";
    c.make(path);
    // Leak detection is off because a leak report at exit would alter the exit code and stderr
    // compared below; the other AddressSanitizer checks stay on.
    ProcessResult r = runProcess({GPU_CHILD, "image", path}, {"ASAN_OPTIONS=detect_leaks=0"}, "", 60.0);
    ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string prefix = "Couldn't load image " + path + ": ";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // The first newline must also be the last character. On empty output both sides are npos and
    // this would pass, so the prefix check is needed as well.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not exactly one line: " << r.err;
    EXPECT_EQ(r.out, "");
    // The path is shared by all cases, and mkdir and mkfifo fail if something is already there.
    // remove_all handles a file, a directory and a FIFO alike.
    std::filesystem::remove_all(path);
  }
}

TEST_F(ImageFiles, MissingImageNamesThePath) {
  std::string path = dir + "/absent.BMP";
  ProcessResult r = runProcess({GPU_CHILD, "image", path}, {"ASAN_OPTIONS=detect_leaks=0"}, "", 60.0);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err.rfind("Couldn't load image " + path + ": ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

struct GoodCase {
  const char* name;
  BmpLayout layout;
};

std::vector<GoodCase> goodCases() {
  BmpLayout wide;
  // A row of 25 pixels is 75 bytes, so it needs one byte of padding.
  wide.width = 25;
  wide.height = 3;
  BmpLayout topDown;
  topDown.height = -6;
  BmpLayout v5;
  v5.infoSize = 124;
  // Fewer colours than the depth allows: the count comes from the header.
  BmpLayout shortPalette = paletted(8);
  // The largest index is 6 + 3 * 4 = 18, so 20 entries cover the whole image.
  shortPalette.palette.resize(20);
  shortPalette.pixel = [](int x, int y) { return uint32_t(x + 3 * y) % 20; };
  BmpLayout rgba;
  rgba.bits = 32;
  rgba.width = 5;
  // The top byte is set to 0x7F so that a decoder mixing it into a colour is noticed;
  // expectedColor masks it off.
  rgba.pixel = [](int x, int y) { return 0x7F000000u | uint32_t(x * 50) << 16 | uint32_t(y * 60) << 8 | 0x21; };
  BmpLayout hi;
  hi.bits = 16;
  hi.width = 6;
  // x1r5g5b5 with every channel 0 or 31, so the widening to 8 bits is exact
  // up to the replication of the top bits.
  hi.pixel = [](int x, int y) { return (x & 1 ? 0x7C00u : 0) | (y & 1 ? 0x03E0u : 0) | (x & 2 ? 0x001Fu : 0); };
  // Image editors write 108- and 124-byte headers; the palette follows the
  // header, wherever it ends.
  return {{"24-bit", BmpLayout()},
          {"24-bit, 25 wide", wide},
          {"24-bit top-down", topDown},
          {"124-byte header", v5},
          {"32-bit", rgba},
          {"16-bit", hi},
          {"8-bit", paletted(8)},
          {"4-bit", paletted(4)},
          {"1-bit", paletted(1)},
          {"8-bit, 108-byte header", withInfoHeader(paletted(8), 108)},
          {"4-bit, 124-byte header", withInfoHeader(paletted(4), 124)},
          {"1-bit, 108-byte header", withInfoHeader(paletted(1), 108)},
          {"8-bit, 124-byte header, 20 colours", withInfoHeader(shortPalette, 124)}};
}

// The colour image pixel (x, y) should have, as 0xRRGGBB.
uint32_t expectedColor(const BmpLayout& s, int x, int y) {
  uint32_t v = s.pixel(x, y);
  if (s.bits <= 8) return s.palette[v];
  if (s.bits == 16) {
    // Repeating the top bits maps 31 to 248 | 7 = 255 and 0 to 0, so the full range is reached.
    auto widen = [](uint32_t c5) { return c5 << 3 | c5 >> 2; };
    return widen(v >> 10 & 31) << 16 | widen(v >> 5 & 31) << 8 | widen(v & 31);
  }
  return v & 0xFFFFFF;
}

TEST_F(ImageFiles, AcceptedFormatsDecodeToPaddedTopDownBgr) {
  for (const GoodCase& c : goodCases()) {
    SCOPED_TRACE(c.name);
    std::string path = put("good.bmp", makeBmp(c.layout));
    std::string error;
    SDL_Surface* s = loadBmp24(path.c_str(), MaxImageSize, &error);
    ASSERT_NE(s, nullptr) << error;
    const int rows = c.layout.height < 0 ? -c.layout.height : c.layout.height;
    EXPECT_EQ(s->w, c.layout.width);
    EXPECT_EQ(s->h, rows);
    EXPECT_EQ(s->format->BitsPerPixel, 24);
    // Rows are rounded up to a multiple of 4 bytes: width 25 gives (75 + 3) / 4 * 4 = 76.
    EXPECT_EQ(s->pitch, (c.layout.width * 3 + 3) / 4 * 4);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < c.layout.width; ++x) {
        // Rows are stepped by pitch, not by 3 * width, because of that padding.
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 3 * x;
        uint32_t want = expectedColor(c.layout, x, y);
        uint32_t got = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        // SDL may widen 5-bit channels by shifting only.
        uint32_t tolerance = c.layout.bits == 16 ? 7 : 0;
        // Channels are compared one at a time, so a difference in one cannot carry into the next.
        // A full 5-bit channel widened by shifting alone is 248 against 255, exactly the tolerance
        // of 7.
        for (int k = 0; k < 3; ++k)
          ASSERT_LE(std::abs(int(want >> 8 * k & 255) - int(got >> 8 * k & 255)), int(tolerance))
              << x << "," << y << " want " << std::hex << want << " got " << got;
      }
    SDL_FreeSurface(s);
  }
}

TEST_F(ImageFiles, AcceptedFormatsUploadInTheAsanChild) {
  for (const GoodCase& c : goodCases()) {
    SCOPED_TRACE(c.name);
    std::string path = put("good.bmp", makeBmp(c.layout));
    ProcessResult r = runProcess({GPU_CHILD, "image", path}, {"ASAN_OPTIONS=detect_leaks=0"}, "", 60.0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A negative height marks a top-down file, and the size reported is its absolute value: height
    // -6 must print as 4x6.
    const int rows = c.layout.height < 0 ? -c.layout.height : c.layout.height;
    EXPECT_EQ(r.out, "uploaded " + std::to_string(c.layout.width) + "x" + std::to_string(rows) + "\n");
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(ImageFiles, ImageFollowedByGigabytesStillLoads) {
  // A valid image with 4 GiB of (sparse) trailing space: an int file size
  // would wrap to 30 bytes and call the image too short.
  const std::string path = put("padded.bmp", makeBmp(BmpLayout()));
  // The cast comes before the shift because 4 << 30 does not fit an int.
  ASSERT_EQ(truncate(path.c_str(), (off_t(4) << 30) + 30), 0);
  std::string error;
  SDL_Surface* s = loadBmp24(path.c_str(), MaxImageSize, &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->w, 4);
  EXPECT_EQ(s->h, 4);
  SDL_FreeSurface(s);
}

TEST_F(ImageFiles, SizeLimitFollowsTheCallersMaximum) {
  BmpLayout s;
  s.width = 40;
  s.height = 2;
  std::string path = put("wide.bmp", makeBmp(s));
  std::string error;
  // The width alone breaks the limit here, since 2 rows are well under 32. The second load, with a
  // maximum of 40, shows that the limit itself is allowed.
  EXPECT_EQ(loadBmp24(path.c_str(), 32, &error), nullptr);
  EXPECT_NE(error.find("size 40x2"), std::string::npos) << error;
  SDL_Surface* ok = loadBmp24(path.c_str(), 40, &error);
  EXPECT_NE(ok, nullptr) << error;
  // SDL_FreeSurface ignores null, so a failed load above needs no early return.
  SDL_FreeSurface(ok);
}

}  // namespace
