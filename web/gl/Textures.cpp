// Texture uploads and read-back where GL 2.0 and WebGL 2 differ: BGR data
// (swizzled to RGB on the way in), unsized internal formats given as
// component counts, GL_GENERATE_MIPMAP (WebGL generates the chain after the
// upload), GL_CLAMP (clamp to edge), and glGetTexImage /
// glGetTexLevelParameteriv, which WebGL lacks: levels are read through a
// framebuffer of the shim's own, sizes from what was uploaded.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "web/gl/FixedState.h"

namespace {

// Stands in for the desktop GL texture calls on top of the emscripten_ WebGL ones, with a small
// record per texture name. Uploads and parameter calls find the record through the texture bound
// to the active unit in gFixed, so the binding must be in place first. Level 0 uploads store the
// size there, and the size queries and glGetTexImage later work from it. The two alignments mirror
// what glPixelStorei was told, because rows are also laid out on the CPU here.
struct TextureRecord {
  GLsizei width = 0, height = 0;
  bool generateMipmap = false;
  bool mipmapped = false;
};

std::unordered_map<GLuint, TextureRecord> gTextures;
GLint gUnpackAlignment = 4;
GLint gPackAlignment = 4;
// Made on the first glGetTexImage call and kept for later ones; 0 means not made yet.
GLuint gReadFramebuffer = 0;

GLuint bound(GLenum target) {
  const TextureUnitState& unit = gFixed.units[gFixed.activeUnit];
  return target == GL_TEXTURE_3D ? unit.bound3D : unit.bound2D;
}

// WebGL 2 doesn't take the old component counts 3 and 4 as internal formats, so they become
// GL_RGB8 and GL_RGBA8. Formats not listed pass through unchanged.
GLint sizedFormat(GLint internal) {
  switch (internal) {
    case 3: return GL_RGB8;
    case 4: return GL_RGBA8;
    case GL_RGB: return GL_RGB8;
    case GL_RGBA: return GL_RGBA8;
    default: return internal;
  }
}

// Rounds a row up to the next multiple of the alignment: 5 RGB pixels are 15 bytes, which gives 16
// at alignment 4 and 15 at alignment 1. The alignment must not be 0, as it is a divisor.
size_t rowBytes(GLsizei width, int components, GLint alignment) {
  const size_t raw = static_cast<size_t>(width) * static_cast<size_t>(components);
  const size_t a = static_cast<size_t>(alignment);
  return (raw + a - 1) / a * a;
}

// BGR(A) rows into RGB(A) rows of the same padding.
std::vector<unsigned char> swizzled(const void* pixels, GLsizei width, GLsizei height, int components) {
  const size_t row = rowBytes(width, components, gUnpackAlignment);
  std::vector<unsigned char> out(row * static_cast<size_t>(height));
  const unsigned char* in = static_cast<const unsigned char*>(pixels);
  std::copy(in, in + out.size(), out.begin());
  for (GLsizei y = 0; y < height; ++y)
    for (GLsizei x = 0; x < width; ++x) {
      unsigned char* p = &out[static_cast<size_t>(y) * row + static_cast<size_t>(x) * components];
      // Only the first and third bytes trade places; green and any alpha stay where they are.
      std::swap(p[0], p[2]);
    }
  return out;
}

}  // namespace

extern "C" {

// The copies must match WebGL's own values: swizzled() steps through source rows by the unpack
// one, and glGetTexImage writes its rows by the pack one.
void glPixelStorei(GLenum pname, GLint value) {
  if (pname == GL_UNPACK_ALIGNMENT) gUnpackAlignment = value;
  if (pname == GL_PACK_ALIGNMENT) gPackAlignment = value;
  emscripten_glPixelStorei(pname, value);
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
  // Declared outside the if because pixels may point into it until the upload below has read it.
  std::vector<unsigned char> converted;
  if ((format == GL_BGR || format == GL_BGRA) && pixels && type == GL_UNSIGNED_BYTE) {
    converted = swizzled(pixels, width, height, format == GL_BGR ? 3 : 4);
    pixels = converted.data();
  }
  // The format is renamed even when pixels is null, since WebGL 2 has no BGR formats and storage
  // can be allocated without data.
  if (format == GL_BGR) format = GL_RGB;
  if (format == GL_BGRA) format = GL_RGBA;
  emscripten_glTexImage2D(target, level, sizedFormat(internal), width, height, border, format, type, pixels);
  TextureRecord& record = gTextures[bound(target)];
  // Only level 0 sets the size; the sizes of smaller levels are worked out from it by shifting.
  if (level == 0) {
    record.width = width;
    record.height = height;
  }
  // The chain is built from level 0, so this has to follow the upload. The flag comes from an
  // earlier glTexParameteri on the same texture.
  if (level == 0 && record.generateMipmap) {
    emscripten_glGenerateMipmap(target);
    record.mipmapped = true;
  }
}

void glTexImage3D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLsizei depth,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  emscripten_glTexImage3D(target, level, sizedFormat(internal), width, height, depth, border, format, type, pixels);
}

void glTexParameteri(GLenum target, GLenum pname, GLint value) {
  // WebGL has no such parameter, so the request is only remembered here and acted on at the next
  // level 0 upload.
  if (pname == GL_GENERATE_MIPMAP) {
    gTextures[bound(target)].generateMipmap = value != 0;
    return;
  }
  if (value == GL_CLAMP) value = GL_CLAMP_TO_EDGE;
  emscripten_glTexParameteri(target, pname, value);
}

// Enum values are small enough for a float to hold exactly, so the cast gives them back intact,
// and GL_GENERATE_MIPMAP and GL_CLAMP get the same handling as in the integer call.
void glTexParameterf(GLenum target, GLenum pname, GLfloat value) {
  glTexParameteri(target, pname, static_cast<GLint>(value));
}

void glGenerateMipmap(GLenum target) {
  emscripten_glGenerateMipmap(target);
  gTextures[bound(target)].mipmapped = true;
}

void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* value) {
  const TextureRecord& r = gTextures[bound(target)];
  // A level exists while at least one side is still above 0 after the shift. An 8x2 texture with
  // mipmaps has levels 0 to 3; at level 4 both sides shift to 0 and the answer is 0.
  const bool exists = r.width > 0 && (level == 0 || (r.mipmapped && ((r.width >> level) > 0 || (r.height >> level) > 0)));
  if (!exists) {
    *value = 0;
    return;
  }
  // The shorter side stops at 1: level 2 of an 8x2 texture is 2x1.
  if (pname == GL_TEXTURE_WIDTH) *value = std::max(1, r.width >> level);
  if (pname == GL_TEXTURE_HEIGHT) *value = std::max(1, r.height >> level);
}

// Attaches the level to the shim's framebuffer, reads it as RGBA, then repacks it into the
// caller's format and row padding. If the level has no recorded size or the type isn't
// GL_UNSIGNED_BYTE, pixels is left untouched.
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &height);
  if (width <= 0 || height <= 0 || type != GL_UNSIGNED_BYTE) return;
  // The binds below go straight to WebGL and leave the shadow alone, so it still names the
  // framebuffer to restore.
  const GLuint previous = gFixed.webgl.framebuffer;
  if (!gReadFramebuffer) emscripten_glGenFramebuffers(1, &gReadFramebuffer);
  emscripten_glBindFramebuffer(GL_FRAMEBUFFER, gReadFramebuffer);
  emscripten_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, bound(target), level);
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Keeps the rows in rgba tight, as the loop below expects. With a pack alignment of 8, a row 3
  // pixels wide would take 16 bytes instead of 12. gPackAlignment isn't changed, so the caller's
  // value can be put back afterwards.
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 4);
  emscripten_glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, gPackAlignment);
  // Detached so that the idle framebuffer doesn't hold on to the texture after the program deletes
  // it.
  emscripten_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0, 0);
  emscripten_glBindFramebuffer(GL_FRAMEBUFFER, previous);
  const int components = format == GL_RGBA || format == GL_BGRA ? 4 : 3;
  // The destination follows the caller's pack alignment, unlike the tight rows in rgba.
  const size_t row = rowBytes(width, components, gPackAlignment);
  unsigned char* out = static_cast<unsigned char*>(pixels);
  for (GLint y = 0; y < height; ++y)
    for (GLint x = 0; x < width; ++x) {
      const unsigned char* in = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      unsigned char* p = out + static_cast<size_t>(y) * row + static_cast<size_t>(x) * components;
      const bool bgr = format == GL_BGR || format == GL_BGRA;
      p[0] = bgr ? in[2] : in[0];
      p[1] = in[1];
      p[2] = bgr ? in[0] : in[2];
      if (components == 4) p[3] = in[3];
    }
}

}  // extern "C"
