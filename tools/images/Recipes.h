// The nine generated pictures of the data folder, one recipe each, and the
// table that ties each recipe to its texture slot. Every recipe is a pure
// function of its fixed seeds: calling it twice gives the same pixels.
// The glyph image is made by the font tool, not here.
#pragma once

#include "tools/images/Raster.h"

Raster makeRockWall();      // 512^2 tiling stone wall, house walls
Raster makeClouds();        // 512^2 seamless soft clouds, the general-purpose map
Raster makeGlowSprite();    // 128^2 round glow, particle and star alpha
Raster makePuffSprite();    // 128^2 irregular puff, nebula and dust alpha
Raster makeBlobSprite();    // 128^2 soft blob, symmetric in s and t, beam alpha
Raster makeSpiralGalaxy();  // 256^2 spiral galaxy on black
Raster makeBarredGalaxy();  // 256^2 barred spiral galaxy on black
Raster makeBeamStreaks();   // 256^2 blue-white streaks, beam colour
Raster makeTerrainHeight(); // 256^2 hills around a river valley, dark edges

// A recipe names the texture slot its picture is for; the file name comes
// from the slot's entry in the demo's manifest (content/Manifest.h).
struct ImageRecipe {
  int slot;
  Raster (*make)();
};

extern const ImageRecipe ImageRecipes[];
extern const int ImageRecipeCount;

// The file name inside the data folder of the recipe's slot ("cloud.BMP"),
// or nullptr when the manifest has no image in that slot.
const char* recipeFileName(const ImageRecipe& recipe);
