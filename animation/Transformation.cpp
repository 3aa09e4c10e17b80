/*
 * Keeps a working matrix and the published copy that matrix() exposes.
 */
#include "animation/Transformation.h"

Transformation::Transformation() {
  // Kinds that write only some elements, such as a translation, rely on this identity for the
  // rest.
  identityMatrix(workMatrix.m);
  publish();
}

const float* Transformation::matrix() { return publishedMatrix.m; }

float* Transformation::copyMatrix(float* destination) {
  for (int i = 0; i < 16; ++i) destination[i] = workMatrix.m[i];
  return destination;
}

void Transformation::publish() {
  for (int i = 0; i < 16; ++i) publishedMatrix.m[i] = workMatrix.m[i];
}
