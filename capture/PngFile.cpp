#include "capture/PngFile.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "capture/WorkFolder.h"

namespace {

// libpng's default handlers print "libpng error: Write Error" and the like;
// the caller prints the one line, from errno.
void onPngError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void onPngWarning(png_structp, png_const_charp) {}

// Short and fixed in length whatever the final name, so a name that fits
// its folder always has a hidden twin that fits too.
std::string hiddenNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return folder + ownedNamePrefix() + std::to_string(counter++) + ".png";
}

bool encode(FILE* f, int width, int height, const std::function<const uint8_t*(int)>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    const int saved = errno;
    png_destroy_write_struct(&png, &info);
    errno = saved ? saved : EIO;
    return false;
  }
  png_init_io(png, f);
  // The capture writes thousands of frames, so encoding speed rules. libpng's
  // default tries all five row filters per row and then deflates with lazy
  // matching, about 90 ms a frame; the Sub filter alone with run-length
  // deflate gives files of the same size (rendered frames are smooth runs
  // and flat bands) in well under half the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint8_t* bytes = row(y);
    if (!bytes) png_error(png, "no row");
    png_write_row(png, const_cast<png_bytep>(bytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePngFile(const std::string& path, int width, int height,
                  const std::function<const uint8_t*(int y)>& row) {
  if (width <= 0 || height <= 0) {
    errno = EINVAL;
    return false;
  }
  const std::string hidden = hiddenNameBeside(path);
  // 0666 less the umask, as any new file: not mkstemp's 0600.
  int fd = open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    const int saved = errno;
    close(fd);
    unlink(hidden.c_str());
    errno = saved;
    return false;
  }
  errno = 0;
  bool ok = encode(f, width, height, row);
  int saved = errno;
  // A full disk often shows only here, when the last buffer is flushed.
  if (fclose(f) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && rename(hidden.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(hidden.c_str());
    errno = saved ? saved : EIO;
  }
  return ok;
}

bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
    errno = EINVAL;
    return false;
  }
  return writePngFile(path, width, height,
                      [&](int y) { return &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3]; });
}

bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgbTopDown) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A failed read has already freed the image's reader.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgbTopDown.swap(rgb);
  return true;
}
