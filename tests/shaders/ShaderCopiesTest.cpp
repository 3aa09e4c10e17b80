// What the shaders still write twice, because no include or define carries
// it: the sine hash of the text grain and of the final pass's tear, and the
// height map's texel step, which follows an image rather than an engine
// number. Each copy is held against the other copy or against the image, so
// an edit to one side fails here instead of showing as a change in the grain
// or a smeared river bank. The engine's own numbers reach GLSL as defines
// (tests/runtime/ShaderFactsTest.cpp); shared functions are includes.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <string>

#include "content/Manifest.h"
#include "gpu/ImageLoader.h"
#include "tests/shaders/ShaderHarness.h"
#include "tests/support/Files.h"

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
  for (const char* file : {"tv.vert", "swirl.frag"})
    EXPECT_TRUE(constantsByFile.count(file)) << file << " no longer has its hash; update this test";
  ASSERT_FALSE(constantsByFile.empty());
  const std::string first = constantsByFile.begin()->second;
  for (const auto& [file, constants] : constantsByFile)
    EXPECT_EQ(constants, first) << file << "'s hash constants differ from " << constantsByFile.begin()->first << "'s";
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
