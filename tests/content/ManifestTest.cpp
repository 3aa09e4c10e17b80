// After the start-up, the shader library and the texture table hold exactly
// what the manifest and the post stage's program table list: each program id
// the two files of its entry, each image slot the pixels of its file with its
// wrap mode, the noise slot the volume, and nothing under an id or slot that
// no table names.
#include <SDL/SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Manifest.h"
#include "gpu/ImageLoader.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "post/BloomNode.h"
#include "tests/content/Production.h"
#include "tests/support/GLTest.h"

namespace {

using ManifestTest = ProductionTest;

// GL reports the source length with its closing NUL and 0 when a shader has no source. A source of
// 120 characters reports 121, so the string is allocated at 121, filled, then cut to 120. Without
// the cut, no comparison with a file's text could succeed.
std::string shaderSource(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
  std::string text(static_cast<size_t>(length), '\0');
  if (length > 0) glGetShaderSource(shader, length, nullptr, &text[0]);
  text.resize(length > 0 ? static_cast<size_t>(length) - 1 : 0);  // the count includes the NUL
  return text;
}

TEST_F(ManifestTest, EveryProgramHoldsTheFilesOfItsEntryAndNoOtherIsLoaded) {
  // Besides serving the lookups below, the map finds duplicates: emplace refuses an id that is
  // already there. Both tables go into the same map, so an id used once in each of them fails as
  // well.
  std::map<int, ProgramFiles> listed;
  for (const ProgramFiles& p : StartupPrograms)
    EXPECT_TRUE(listed.emplace(p.id, p).second) << "id " << p.id << " twice";
  for (const ProgramFiles& p : PostPrograms) EXPECT_TRUE(listed.emplace(p.id, p).second) << "id " << p.id << " twice";

  for (const auto& [id, name] : gShaders.programs) {
    // A name of 0 counts as not loaded. It is passed over here, and fails in the next loop if a
    // table lists its id.
    if (name == 0) continue;
    EXPECT_EQ(listed.count(id), 1u) << "program " << id << " is loaded but no table lists it";
  }

  for (const auto& [id, p] : listed) {
    // find leaves the map as it is, where indexing would add an empty entry for a missing id. The
    // assertion then stops the test before GL is asked about a program that does not exist.
    auto found = gShaders.programs.find(id);
    ASSERT_TRUE(found != gShaders.programs.end() && found->second != 0) << "program " << id << " was not loaded";
    GLuint shaders[4] = {};
    GLsizei count = 0;
    // There is room for four names although two are expected, so a third shader shows up in the
    // count instead of being cut off.
    glGetAttachedShaders(found->second, 4, &count, shaders);
    ASSERT_EQ(count, 2) << "program " << id;
    for (GLsizei i = 0; i < count; ++i) {
      GLint type = 0;
      glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
      // GL promises no order for attached shaders, so the type decides which file of the entry to
      // compare with, not the position.
      const char* file = type == GL_VERTEX_SHADER ? p.vertexFile : p.fragmentFile;
      EXPECT_EQ(shaderSource(shaders[i]), gShaders.expandedSource(file))
          << "program " << id << "'s " << (type == GL_VERTEX_SHADER ? "vertex" : "fragment") << " shader is not "
          << file;
    }
  }
}

TEST_F(ManifestTest, EveryImageSlotHoldsItsFileWithItsWrapModeAndNoOtherSlotIsFilled) {
  // These slots are filled by something other than the image list. Starting the set with them also
  // makes an image that claims one of them fail at the insert.
  std::set<int> listed = {NoiseTextureSlot, SceneSlot, BrightSlot,    RowBlurSlot,
                          BloomSlot,        DepthSlot, SmallBlurSlot, CombinedSlot};
  for (const ImageFile& image : StartupImages) EXPECT_TRUE(listed.insert(image.slot).second) << image.path;
  for (const auto& [slot, name] : gTextures.textures) {
    if (name == 0) continue;
    EXPECT_EQ(listed.count(slot), 1u) << "slot " << slot << " holds a texture but no table lists it";
  }

  // The test changes the active unit, the bindings and the pack alignment of a context that the
  // built production also uses, so the old values are kept for the end. The 2D binding belongs to
  // a unit and is read only after unit 0 is active.
  const GLint activeUnit = glInteger(GL_ACTIVE_TEXTURE);
  glActiveTexture(GL_TEXTURE0);
  const GLint bound = glInteger(GL_TEXTURE_BINDING_2D);
  GLint packAlignment = glInteger(GL_PACK_ALIGNMENT);
  // With this alignment a row of 3 pixels takes 12 bytes, 9 of colour and 3 of padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // rows padded as in the decoded surface
  for (const ImageFile& image : StartupImages) {
    std::string error;
    SDL_Surface* file = loadBmp24(image.path, MaxImageSize, &error);
    ASSERT_NE(file, nullptr) << image.path << ": " << error;
    const GLuint texture = gTextures.textures[image.slot];
    ASSERT_NE(texture, 0u) << image.path;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0, wrapS = 0, wrapT = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    const GLint wrap = image.wrap == ImageWrap::ClampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    EXPECT_EQ(wrapS, wrap) << image.path;
    EXPECT_EQ(wrapT, wrap) << image.path;
    // The sizes must match before the read-back: the buffer is sized from the file, but
    // glGetTexImage writes as much as the texture holds.
    ASSERT_EQ(width, file->w) << image.path;
    ASSERT_EQ(height, file->h) << image.path;
    // Level 0 is the file's pixels: texture row 0 is the surface's first row.
    std::vector<uint8_t> texels(static_cast<size_t>(file->pitch) * file->h);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, texels.data());
    const uint8_t* pixels = static_cast<const uint8_t*>(file->pixels);
    // Counting gives one message per image instead of one per byte. The inner loop ends at w * 3,
    // so padding bytes, whose content means nothing, are not compared.
    size_t differing = 0;
    for (int y = 0; y < file->h; ++y)
      for (int x = 0; x < file->w * 3; ++x)
        if (texels[y * file->pitch + x] != pixels[y * file->pitch + x]) ++differing;
    EXPECT_EQ(differing, 0u) << "slot " << image.slot << " does not hold the pixels of " << image.path;
    SDL_FreeSurface(file);
  }
  glBindTexture(GL_TEXTURE_2D, bound);
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);

  // The 3D target has a binding of its own, separate from the 2D one on the same unit.
  const GLint bound3d = glInteger(GL_TEXTURE_BINDING_3D);
  glBindTexture(GL_TEXTURE_3D, gTextures.textures[NoiseTextureSlot]);
  GLint depth = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &depth);
  EXPECT_EQ(depth, 64) << "the noise slot holds the 64^3 volume";
  glBindTexture(GL_TEXTURE_3D, bound3d);
  // The unit comes last, because the bindings above must be restored on unit 0, where they were
  // read.
  glActiveTexture(activeUnit);
}

}  // namespace
