// Names for every shader program id and texture slot of the demo, in one
// place. The numbers are fixed: the depth pre-pass substitutes by id, the
// post chain and the text read slots by number, and the tests hold them
// against their own written-out values. Which files stand behind each id and
// image slot is content/Manifest.h's business (the post stage's programs are
// listed in post/BloomNode.h); this header only names them.
// Id 0 is no program (the fixed-function pipeline); ids 1 and 5 and slots 2,
// 3 and 8 are never loaded.
#pragma once

// A program id with its vertex and fragment files under "data/shaders/".
struct ProgramFiles {
  int id;
  const char* vertexFile;
  const char* fragmentFile;
};

// Programs of the start-up script.
const int SpriteProgram = 2;         // particles, stars, beams
const int LitSolidProgram = 3;       // lit textured spheres, planet, cubes, houses
const int TextProgram = 4;           // the text overlay
const int TerrainProgram = 6;        // the corridor's parallax walls and floor
const int SkyProgram = 7;            // the sky spheres
const int HeightmapProgram = 8;      // the solid terrain grid
const int HeightmapLineProgram = 9;  // the terrain's wireframe
const int TerrainLineProgram = 10;   // loaded, never selected
const int FlatProgram = 11;          // faders, flashes, the grey backdrop
const int CheckerProgram = 12;       // the checker planes
const int SceneTvProgram = 13;       // loaded, never selected

// Programs of the post stage.
const int BrightPassProgram = 100;
const int BlurRowsProgram = 101;
const int BlurColsProgram = 102;
const int CopyProgram = 103;
const int SwirlPostProgram = 104;  // loaded, never selected
const int DepthPassProgram = 951;  // the depth pre-pass, for every other request
const int DofCompositeProgram = 952;
const int DepthPassSpriteProgram = 953;     // stands in for SpriteProgram
const int DepthPassHeightmapProgram = 954;  // stands in for HeightmapProgram
const int FinalPassProgram = 955;

// Image slots of the start-up script.
const int RockWallSlot = 1;        // the houses' walls
const int CloudSlot = 4;           // the general-purpose colour map
const int GlowSpriteSlot = 5;      // round glow: star, mote and spark sprites
const int FontTextureSlot = 6;     // the glyph image
const int PuffSpriteSlot = 7;      // irregular puff: nebula and dust alpha
const int SpiralGalaxySlot = 9;    // spiral galaxy sprite
const int BarredGalaxySlot = 10;   // barred galaxy sprite
const int BlobSpriteSlot = 11;     // soft blob: beam and cloud-puff alpha
const int BeamStreakSlot = 12;     // the beams' colour
const int TerrainHeightSlot = 13;  // terrain height and alpha, the walls' height

// The 64^3 noise volume (a 3D texture), registered by the start-up script.
const int NoiseTextureSlot = 14;

// Colour textures of the post stage's render targets.
const int SceneSlot = 100;
const int BrightSlot = 101;
const int RowBlurSlot = 102;
const int BloomSlot = 103;
const int DepthSlot = 200;
const int SmallBlurSlot = 201;
const int CombinedSlot = 203;
