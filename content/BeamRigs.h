// The beam rigs: three light beams and three spark jets on a small wobbling
// path, once over the terrain (solid plus wireframe) and once flying forward
// on its own. In each rig one Beam and one jet are added under three
// placements, so one particle pool is updated once and drawn three times.
#pragma once

class Demo;

void buildTerrainBeams(Demo* demo);
void buildFlyingBeamRig(Demo* demo);
