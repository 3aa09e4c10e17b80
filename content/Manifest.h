// The data folder's manifest: which shader files the start-up script links
// under which program id, which image it uploads into which texture slot
// with which wrap mode, each in the order the script loads them, and the
// music the Demo plays (and the capture muxes). The script
// walks these tables; the shader and image tests iterate them; the image
// generator and the build take their file names from the image table (the
// build reads this header as text, so keep one entry per line).
// Header only and free of GL so that the tools can use it without the
// engine. The post stage's own programs are listed in post/BloomNode.h.
#pragma once

#include "gpu/ResourceIds.h"

// GL_REPEAT or GL_CLAMP_TO_EDGE; the start-up script maps it to the enum.
enum class ImageWrap { Repeat, ClampToEdge };

// A 24-bit BMP image, its path relative to the working directory.
struct ImageFile {
  int slot;
  const char* path;
  ImageWrap wrap;
};

inline constexpr ProgramFiles StartupPrograms[] = {
    {SpriteProgram, "sprite.vert", "sprite.frag"},
    {LitSolidProgram, "vsTest.shader", "fragTest.shader"},
    {TextProgram, "swirl.vert", "swirl.frag"},
    {TerrainProgram, "terrain.vert", "terrain.frag"},
    {SkyProgram, "simple.vert", "simple.frag"},
    {HeightmapProgram, "heightmap.vert", "heightmap.frag"},
    {HeightmapLineProgram, "heightmap.vert", "line.frag"},
    {TerrainLineProgram, "terrain.vert", "line.frag"},
    {FlatProgram, "simple.vert", "supersimple.frag"},
    {CheckerProgram, "dofPrePass.vert", "checker.frag"},
    {SceneTvProgram, "tv.vert", "tv.frag"},
};

// The soundtrack, relative to the working directory.
inline constexpr const char* MusicFile = "data/music.mp3";

// The noise volume goes into NoiseTextureSlot after the last of these.
inline constexpr ImageFile StartupImages[] = {
    {RockWallSlot, "data/rockwall_color.BMP", ImageWrap::Repeat},
    {CloudSlot, "data/cloud.BMP", ImageWrap::Repeat},
    {GlowSpriteSlot, "data/sprite1.BMP", ImageWrap::Repeat},
    {FontTextureSlot, "data/font.bmp", ImageWrap::Repeat},
    {PuffSpriteSlot, "data/sprite2.BMP", ImageWrap::Repeat},
    {SpiralGalaxySlot, "data/galax.BMP", ImageWrap::Repeat},
    {BarredGalaxySlot, "data/galax2.BMP", ImageWrap::Repeat},
    {BlobSpriteSlot, "data/sprite3.BMP", ImageWrap::Repeat},
    {BeamStreakSlot, "data/blaumoln.BMP", ImageWrap::Repeat},
    // Clamped: the terrain's rim reads the map's dark border, not the far side.
    {TerrainHeightSlot, "data/terrainalpha.BMP", ImageWrap::ClampToEdge},
};

// The file name inside the data folder ("cloud.BMP" for "data/cloud.BMP").
inline constexpr const char* imageFileName(const ImageFile& image) { return image.path + 5; }

constexpr bool allInDataFolder() {
  for (const ImageFile& image : StartupImages) {
    const char* p = image.path;
    if (p[0] != 'd' || p[1] != 'a' || p[2] != 't' || p[3] != 'a' || p[4] != '/') return false;
  }
  return true;
}
static_assert(allInDataFolder(), "imageFileName cuts \"data/\" off every image path");
