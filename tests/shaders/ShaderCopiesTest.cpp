// Facts that GLSL cannot include from one place and so are written twice:
// the terrain displacement and the sprites' growth that the depth pre-pass
// repeats, the sine hash of the grain, and the render-target sizes,
// letterbox rows and height-map size that post, text and terrain shaders
// carry as literals. Each copy is held against the other copy or against the
// engine's own numbers, so an edit to one side fails here instead
// of showing as a depth-of-field halo or a one-texel blur offset.
// The scene cut times of the final pass are held against the timeline in
// tests/content/ShaderCutsTest.cpp, where the production is built.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/Manifest.h"
#include "gpu/ImageLoader.h"
#include "gpu/RenderTarget.h"
#include "post/BloomNode.h"
#include "tests/shaders/ShaderHarness.h"
#include "tests/support/Files.h"
#include "tests/support/GLTest.h"

namespace {

std::string shaderText(const std::string& file) {
  std::string text = readFile("data/shaders/" + file);
  EXPECT_FALSE(text.empty()) << file << " is missing or empty";
  return text;
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// GLSL without comments and directives, and with white space only where it
// separates two words ("uniform float x;", "a+b*2.0"), so that layout and
// comments may differ between copies but nothing else.
std::string normalized(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    if (text.compare(i, 2, "//") == 0 || (lineStart && text[i] == '#')) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 2;
    } else {
      out += text[i++];
    }
  }
  std::string squeezed;
  bool blank = false;
  for (char c : out) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = true;
      continue;
    }
    if (blank && !squeezed.empty() && identifierChar(squeezed.back()) && identifierChar(c)) squeezed += ' ';
    blank = false;
    squeezed += c;
  }
  return squeezed;
}

std::set<std::string> identifiers(const std::string& text) {
  std::set<std::string> names;
  for (size_t i = 0; i < text.size();) {
    if (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_') {
      size_t start = i;
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
      names.insert(text.substr(start, i - start));
    } else {
      ++i;
    }
  }
  return names;
}

// The top-level items of a shader (functions with their bodies, global
// declarations), each under the name it defines.
std::map<std::string, std::string> topLevelItems(const std::string& file) {
  const std::string text = normalized(shaderText(file));
  std::map<std::string, std::string> items;
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') ++depth;
    const bool endsFunction = c == '}' && --depth == 0;
    const bool endsDeclaration = c == ';' && depth == 0;
    if (!endsFunction && !endsDeclaration) continue;
    std::string item = text.substr(start, i + 1 - start);
    start = i + 1;
    // The defined name: before the "(" of a function, else before "=" or ";".
    size_t cut = endsFunction ? item.find('(') : item.find_first_of("=;");
    size_t nameEnd = cut;
    size_t nameStart = nameEnd;
    while (nameStart > 0 && identifierChar(item[nameStart - 1])) --nameStart;
    items[item.substr(nameStart, nameEnd - nameStart)] = item;
  }
  return items;
}

// `name` and everything of its file it reaches: the functions it calls, the
// constants, uniforms and varyings it reads, and theirs in turn.
std::map<std::string, std::string> closureOf(const std::string& file, const std::string& name) {
  const std::map<std::string, std::string> items = topLevelItems(file);
  std::map<std::string, std::string> reached;
  std::vector<std::string> todo = {name};
  while (!todo.empty()) {
    std::string next = todo.back();
    todo.pop_back();
    auto found = items.find(next);
    if (found == items.end() || reached.count(next)) continue;
    reached[next] = found->second;
    for (const std::string& used : identifiers(found->second))
      if (used != next) todo.push_back(used);
  }
  return reached;
}

// A function a depth pre-pass program repeats from the colour pass's program.
struct FunctionCopy {
  const char* function;
  const char* source;  // the file the copy follows (the colour pass's, or 951's)
  const char* copy;    // the depth pre-pass stand-in's file
  const char* use;     // how both use it (a pattern in the normalised text)
};

TEST(ShaderCopies, WhatTheDepthPrePassRepeatsMatchesTheColourPass) {
  // Program 954 stands in for 8 in the depth pre-pass: if its terrainHeight
  // differs by a constant, the blur amount is read from ground that is not
  // where the colour pass draws it. Program 953 stands in for the sprite
  // program and repeats its growth of sprite corners and spreading of beam
  // edges: a difference leaves a rim that the colour pass draws and the depth
  // pass does not (SpriteBeamTest shows the pixels), and reads the alpha map
  // where the colour pass does. Its fragment stage repeats the general
  // pre-pass's blur of a depth, or sprites would come out sharper or softer
  // than the meshes around them. The whole reach of each function is
  // compared: what it calls, the constants and uniforms it reads.
  const FunctionCopy copies[] = {
      {"terrainHeight", "heightmap.vert", "DOFheightmap.vert", R"(p\.y\+=terrainHeight\()"},
      {"grownSpriteCorner", "sprite.vert", "dofPrePass.vert", R"(eye=[^;]*grownSpriteCorner\(eye\))"},
      {"spreadBeamEdge", "sprite.vert", "dofPrePass.vert", R"(eye=[^;]*spreadBeamEdge\(eye,share\))"},
      {"alphaMapCoords", "sprite.vert", "dofPrePass.vert", R"(alphaMapCoords\(texCoord,beam,coverageCoord,rimCoord\))"},
      {"blurAt", "dofPrePass.frag", "dofPrePassPart.frag", R"(blur=blurAt\(eyeDepth\))"},
  };
  for (const FunctionCopy& c : copies) {
    const std::map<std::string, std::string> colour = closureOf(c.source, c.function);
    const std::map<std::string, std::string> depth = closureOf(c.copy, c.function);
    ASSERT_TRUE(colour.count(c.function)) << c.source << " has no " << c.function;
    ASSERT_TRUE(depth.count(c.function)) << c.copy << " has no " << c.function;
    for (const auto& [name, text] : colour) {
      auto other = depth.find(name);
      ASSERT_TRUE(other != depth.end()) << c.copy << " lacks " << name << ", which " << c.source << "'s " << c.function
                                        << " uses";
      EXPECT_EQ(other->second, text) << name << " differs between " << c.source << " and " << c.copy;
    }
    for (const auto& [name, text] : depth)
      EXPECT_TRUE(colour.count(name)) << c.copy << "'s " << c.function << " uses " << name << ", " << c.source
                                      << "'s does not";
    const std::regex use(c.use);
    EXPECT_TRUE(std::regex_search(normalized(shaderText(c.source)), use))
        << c.source << " no longer uses " << c.function << " as " << c.use;
    EXPECT_TRUE(std::regex_search(normalized(shaderText(c.copy)), use))
        << c.copy << " no longer uses " << c.function << " as " << c.use;
  }
}

TEST(ShaderCopies, EverySineHashHasTheSameConstants) {
  // fract(sin(dot(p, vec2(a, b))) * c): the grain of the text and the
  // final pass's per-frame tear. Its constants decide how evenly it spreads
  // in single precision; the copies keep the ones the grain was tuned with.
  const std::regex hash(R"(fract\(sin\(dot\(.+?,vec2\(([0-9.]+),([0-9.]+)\)\)\)\*([0-9.]+)\))");
  std::map<std::string, std::string> constantsByFile;
  for (const ShaderFile& f : shaderFiles()) {
    const std::string text = normalized(shaderText(f.name));
    for (std::sregex_iterator m(text.begin(), text.end(), hash), end; m != end; ++m) {
      const std::string constants = (*m)[1].str() + ", " + (*m)[2].str() + ", " + (*m)[3].str();
      auto [at, added] = constantsByFile.emplace(f.name, constants);
      EXPECT_EQ(at->second, constants) << f.name << " has two different hashes";
    }
  }
  for (const char* file : {"simple.vert", "swirl.frag"})
    EXPECT_TRUE(constantsByFile.count(file)) << file << " no longer has its hash; update this test";
  ASSERT_FALSE(constantsByFile.empty());
  const std::string first = constantsByFile.begin()->second;
  for (const auto& [file, constants] : constantsByFile)
    EXPECT_EQ(constants, first) << file << "'s hash constants differ from " << constantsByFile.begin()->first << "'s";
}

class ShaderSizes : public GLTest {};

// One literal in one shader and the engine number it copies.
struct SizeCopy {
  const char* file;
  const char* pattern;  // one capture group: the literal
  int engineValue;
  const char* what;
};

TEST_F(ShaderSizes, PixelSizesAndLetterboxRowsMatchThePostStage) {
  // The real stage: its targets' sizes are what the shaders sample.
  BloomNode post;
  const int letterboxTop = static_cast<int>(post.height) - post.letterbox;
  const SizeCopy copies[] = {
      {"brightpass.frag", R"(vec2\(1\.0/([0-9.]+),1\.0/[0-9.]+\))", post.sceneTarget->width,
       "one texel across the scene target"},
      {"brightpass.frag", R"(vec2\(1\.0/[0-9.]+,1\.0/([0-9.]+)\))", post.sceneTarget->height,
       "one texel down the scene target"},
      // The blur taps and the depth-of-field composite's soft taps.
      {"simple.vert", R"(quarterTexel=vec2\(1\.0/([0-9.]+),1\.0/[0-9.]+\))", post.brightTarget->width,
       "one texel across the quarter-size targets"},
      {"simple.vert", R"(quarterTexel=vec2\(1\.0/[0-9.]+,1\.0/([0-9.]+)\))", post.smallBlurTarget->height,
       "one texel down the quarter-size targets"},
      {"simple.vert", R"(\*0\.5\+0\.5\)\*([0-9.]+);)", static_cast<int>(post.height),
       "rows of the window the final pass draws its interference line in"},
      {"sprite.vert", R"(gl_ProjectionMatrix\[1\]\[1\]\*([0-9.]+)\))", post.depthTarget->height,
       "rows of the scene targets the sprites are drawn into"},
      {"swirl.frag", R"(gl_FragCoord\.y-([0-9.]+))", post.letterbox, "first row of the picture band"},
      {"swirl.frag", R"(([0-9.]+)-gl_FragCoord\.y)", letterboxTop, "first row of the top letterbox bar"},
  };
  // Both passes that draw sprites write targets of one height.
  EXPECT_EQ(post.sceneTarget->height, post.depthTarget->height);
  EXPECT_EQ(post.smallBlurTarget->width, post.brightTarget->width);
  for (const SizeCopy& c : copies) {
    const std::string text = normalized(shaderText(c.file));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(c.pattern)))
        << c.file << " no longer has " << c.what << " (" << c.pattern << "); update this table";
    EXPECT_EQ(std::stod(m[1].str()), static_cast<double>(c.engineValue))
        << c.file << ": " << c.what << " is " << m[1].str() << ", the post stage has " << c.engineValue;
  }
  glDisable(GL_SCISSOR_TEST);  // the stage turns it on for good
}

TEST(ShaderCopies, TerrainSlopeStepIsOneTexelOfTheHeightMap) {
  // The slope normal differences the map one texel either side; a step of
  // another size smears or aliases the valley's banks.
  const char* path = nullptr;
  for (const ImageFile& image : StartupImages)
    if (image.slot == TerrainHeightSlot) path = image.path;
  ASSERT_NE(path, nullptr) << "no terrain height image in the manifest";
  std::string error;
  SDL_Surface* map = loadBmp24(path, MaxImageSize, &error);
  ASSERT_NE(map, nullptr) << path << ": " << error;
  const int width = map->w;
  SDL_FreeSurface(map);
  const std::string text = normalized(shaderText("heightmap.vert"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(const float e=1\.0/([0-9.]+);)")))
      << "heightmap.vert no longer has its texel step e; update this test";
  EXPECT_EQ(std::stod(m[1].str()), static_cast<double>(width))
      << "heightmap.vert steps 1/" << m[1].str() << ", the map in " << path << " is " << width << " wide";
}

}  // namespace
