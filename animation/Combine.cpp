/*
 * Updates both parts first, then multiplies their fresh matrices.
 */
#include "animation/Combine.h"

Combine::Combine(Transformation* first, Transformation* second) : first(first), second(second) {}

void Combine::update() {
  first->update();
  second->update();
  Matrix4 secondMatrix, firstMatrix;
  // The virtual copyMatrix matters here: an Alternator hands out its selected branch, not its own
  // workMatrix.
  second->copyMatrix(secondMatrix.m);
  first->copyMatrix(firstMatrix.m);
  multiplyMatrices(firstMatrix.m, workMatrix.m, secondMatrix.m);
  publish();
}
