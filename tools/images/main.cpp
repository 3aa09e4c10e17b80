// make_images OUTPUT_DIR [FILE...]: writes the generated pictures into the
// data folder (all of them, or only those named). Exits 1 with a one-line
// message if a name is unknown or a file cannot be written.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/images/BmpWriter.h"
#include "tools/images/Recipes.h"

namespace {

bool writeRecipe(const std::string& dir, const ImageRecipe& recipe) {
  const char* fileName = recipeFileName(recipe);
  if (!fileName) {
    fprintf(stderr, "make_images: no image in slot %d of the manifest (add it to content/Manifest.h)\n", recipe.slot);
    return false;
  }
  Raster image = recipe.make();
  std::string error;
  if (!writeBmp24(dir + "/" + fileName, image.width, image.height, image.toBytes(), error)) {
    fprintf(stderr, "make_images: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "make_images: usage: make_images OUTPUT_DIR [FILE...] (FILE as in the data folder)\n");
    return 1;
  }
  std::string dir = argv[1];
  if (argc == 2) {
    for (int i = 0; i < ImageRecipeCount; ++i)
      if (!writeRecipe(dir, ImageRecipes[i])) return 1;
    return 0;
  }
  for (int a = 2; a < argc; ++a) {
    const ImageRecipe* found = nullptr;
    for (int i = 0; i < ImageRecipeCount; ++i)
      if (const char* name = recipeFileName(ImageRecipes[i]); name && strcmp(argv[a], name) == 0)
        found = &ImageRecipes[i];
    if (!found) {
      fprintf(stderr, "make_images: unknown image %s (names are case-sensitive, e.g. cloud.BMP)\n", argv[a]);
      return 1;
    }
    if (!writeRecipe(dir, *found)) return 1;
  }
  return 0;
}
