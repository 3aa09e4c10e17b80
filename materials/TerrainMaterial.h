// TerrainMaterial: the height-field terrain's surface. Solid, it blends a
// colour map with an alpha map and the noise volume and grows "riverness" and
// "winterness" over its own drawing time; as a wireframe it fades in from
// 18 s of "alpha" and then flashes on every bar.
// It does not read demo time: its clock (localTime) starts at 0 whenever the
// terrain is first drawn and stands still while it is not drawn.
#pragma once

#include "materials/DiffuseTexture.h"

class TerrainMaterial : public DiffuseTexture {
 public:
  TerrainMaterial(bool wireframe, int programId, Vector3 color);

  // Runs in both scene passes. localTime advances in the depth pass only (once
  // per frame); riverness, winterness and alpha change on every call, that is
  // twice per frame. Leaves blending on and, for a wireframe, line polygons.
  void apply() override;
  // Back to filled polygons and blending off. GL_LINE_SMOOTH stays enabled.
  void release() override;

  float localTime;
  float winterness;
  float riverness;
  bool wireframe;
  bool fadeDone;
  float alpha;
};
