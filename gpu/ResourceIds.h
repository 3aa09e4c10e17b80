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
const int SpriteProgram = 2;          // sprite.vert/.frag: particles, stars, beams
const int LitSolidProgram = 3;        // vsTest/fragTest: lit textured spheres, cubes, houses
const int TextProgram = 4;            // swirl.vert/.frag: the text overlay
const int TerrainProgram = 6;         // terrain.vert/.frag: the corridor's parallax walls
const int SkyProgram = 7;             // simple.vert/.frag: the sky spheres
const int HeightmapProgram = 8;       // heightmap.vert/.frag: the solid terrain grid
const int HeightmapLineProgram = 9;   // heightmap.vert, line.frag: the terrain's wireframe
const int TerrainLineProgram = 10;    // terrain.vert, line.frag: loaded, never selected
const int FlatProgram = 11;           // simple.vert, supersimple.frag: faders, flashes, backdrop
const int CheckerProgram = 12;        // dofPrePass.vert, checker.frag: the checker planes
const int SceneTvProgram = 13;        // simple.vert, tv.frag: loaded, never selected

// Programs of the post stage.
const int BrightPassProgram = 100;
const int BlurRowsProgram = 101;
const int BlurColsProgram = 102;
const int CopyProgram = 103;
const int SwirlPostProgram = 104;  // loaded, never selected
const int DepthPassProgram = 951;           // the depth pre-pass, for every other request
const int DofCompositeProgram = 952;
const int DepthPassSpriteProgram = 953;     // stands in for SpriteProgram
const int DepthPassHeightmapProgram = 954;  // stands in for HeightmapProgram
const int FinalPassProgram = 955;

// Image slots of the start-up script.
const int RockWallSlot = 1;        // rockwall_color: the houses' walls
const int CloudSlot = 4;           // cloud: the general-purpose colour map
const int GlowSpriteSlot = 5;      // sprite1: round glow, star and spark alpha
const int FontTextureSlot = 6;     // font: the glyph image
const int PuffSpriteSlot = 7;      // sprite2: nebula and dust alpha
const int SpiralGalaxySlot = 9;    // galax
const int BarredGalaxySlot = 10;   // galax2
const int BlobSpriteSlot = 11;     // sprite3: beam and cloud-puff alpha
const int BeamStreakSlot = 12;     // blaumoln: the beams' colour
const int TerrainHeightSlot = 13;  // terrainalpha: terrain height and alpha, wall height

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
