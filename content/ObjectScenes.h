// Scenes of small objects: the tumbling cubes (one layer per cube), the
// corridor segments and the growing house pairs. Each call builds objects of
// its own; within one call the walls and the houses are single nodes added
// under two placements, so both copies move in step.
#pragma once

class Demo;

// A cube at (x, y, z) relative to the viewer; its colour also sets its loop
// and tumbling speeds. Window (startTime, 140 s): a start at or after 140 s
// never shows.
void buildTumblingCube(Demo* demo, float x, float y, float z, float startTime, float red, float green, float blue,
                       float alpha);
// Two walls and a floor strip, 200 units long, at depth z; window (startTime, 51.07 s).
void buildCorridorSegment(Demo* demo, float startTime, float z);
// Two houses growing out of the ground with a dust ring at depth z, for sixteen beats.
void buildHousePair(Demo* demo, float startTime, float z);
