// The recipe of every generated picture, by the texture slot it fills, in
// the order make_images writes them; the file names are the manifest's. The
// glyph image (the font's slot) comes from the font tool.
#include "content/Manifest.h"
#include "tools/images/Recipes.h"

const ImageRecipe ImageRecipes[] = {
    {RockWallSlot, makeRockWall},         {CloudSlot, makeClouds},           {GlowSpriteSlot, makeGlowSprite},
    {PuffSpriteSlot, makePuffSprite},     {SpiralGalaxySlot, makeSpiralGalaxy}, {BarredGalaxySlot, makeBarredGalaxy},
    {BlobSpriteSlot, makeBlobSprite},     {BeamStreakSlot, makeBeamStreaks}, {TerrainHeightSlot, makeTerrainHeight},
};

const int ImageRecipeCount = sizeof(ImageRecipes) / sizeof(ImageRecipes[0]);

const char* recipeFileName(const ImageRecipe& recipe) {
  for (const ImageFile& image : StartupImages)
    if (image.slot == recipe.slot) return imageFileName(image);
  return nullptr;
}
