// The streaming particle scenes: twin spiral streams on a far loop, the dark
// smoke spiral, the rising motes, the streak field and the snowfall. Every
// system here streams (emitter mode 1), so each particle first sits out one
// random life time hidden, which staggers the start of the stream.
#pragma once

class Demo;

// One pair of opposite spiral streams on its own loop, window
// (startTime, 140 s); the script calls it three times, four beats apart.
void buildSpiralStreams(Demo* demo, float startTime);
void buildSmokeSpiral(Demo* demo);
void buildRisingMotes(Demo* demo);
void buildStreakField(Demo* demo);
void buildSnowfall(Demo* demo);
