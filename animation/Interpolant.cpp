/*
 * Supplies the default frameAt, which leaves its three vectors untouched.
 */
#include "animation/Interpolant.h"

void Interpolant::frameAt(Vector3*, Vector3*, Vector3*, float) {}
