// The show's fixed timing, the numbers the clock, the frame grid, the studio
// and the music generator all stand on. Ground floor: it includes nothing, so
// any room may name the show's length or tempo without reaching into the
// clock.
#pragma once

// Demo time after which the clock ends the show.
constexpr float DemoEndTime = 180.0f;

// The music's tempo. The clock keeps its own single-precision beat lengths
// (0.4615385 s and half of it): their rounding is part of every frame's
// beat flags, so they are written out there rather than derived here.
constexpr int ShowTempo = 130;
// One beat in seconds, for what counts beats in double precision (the
// studio's bar and beat readout, the music generator's grid).
constexpr double BeatSeconds = 60.0 / ShowTempo;
// The clock raises a bar with every fourth beat.
constexpr int BeatsPerBar = 4;
