// The open-sky environments: the space backdrop (sky sphere, planet, star
// sprites, galaxies, star sphere), the pale sky dome with drifting cloud puffs,
// and the nebula cloud drawn at seven places.
// The sprite clouds here are static (emitter mode 0): their random layout is
// drawn once, at construction, in recipe order.
#pragma once

class Demo;
class TransformNode;

void buildSpaceBackdrop(Demo* demo);
void buildSkyDome(Demo* demo);
void buildNebulaClouds(Demo* demo);

// T(x, y, z) over one static puff of its own (its own random layout).
TransformNode* buildCloudPuff(float x, float y, float z);
