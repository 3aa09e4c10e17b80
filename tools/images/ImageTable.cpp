// File names of the generated pictures, in the order the start-up script
// loads them (the glyph image, slot 6, comes from the font tool).
#include "tools/images/Recipes.h"

const ImageRecipe kImageRecipes[] = {
    {"rockwall_color.BMP", makeRockWall}, {"cloud.BMP", makeClouds},       {"sprite1.BMP", makeGlowSprite},
    {"sprite2.BMP", makePuffSprite},      {"galax.BMP", makeSpiralGalaxy}, {"galax2.BMP", makeBarredGalaxy},
    {"sprite3.BMP", makeBlobSprite},      {"blaumoln.BMP", makeBeamStreaks}, {"terrainalpha.BMP", makeTerrainHeight},
};

const int kImageRecipeCount = sizeof(kImageRecipes) / sizeof(kImageRecipes[0]);
