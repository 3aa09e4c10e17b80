// The six camera builders. Each makes one Camera on spline trackers and its
// CameraLayer: D, E and F go into demo->layers (registered first, so they
// frame every scene layer after them), A, B and C into demo->cameraLayers.
// The trackers also publish the depth-of-field focus; nothing else sets it.
#pragma once

class Demo;

void buildCameraA(Demo* demo);  // opening flight, white light ahead
void buildCameraB(Demo* demo);  // along the z axis
void buildCameraC(Demo* demo);  // flying along -z over the corridor
void buildCameraD(Demo* demo);  // circling the origin
void buildCameraE(Demo* demo);  // two trackers switched by the 90 s sync event
void buildCameraF(Demo* demo);  // over the checker planes, head light
