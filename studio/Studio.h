// The studio: the live demo as a player and a workbench. It starts at any
// demo time in exactly the state the 60 fps capture renders there (the same
// grid, the frames before it advanced state-only, without a GL call), then plays
// in real time with the music in step, and takes keys: pause, seek, loop,
// shader reload, an overlay.
// A seek forward advances the running show on the grid; a seek backward
// cannot undo frames, so it rebuilds the show in place (rewindShow: the same
// seed, the loaded programs, textures and sound, the same window) and seeks
// from 0: the show's state is a function of its frames.
// It does not change the production: `afterglow` without arguments never runs it.
#pragma once

struct DemoOptions;

// Never returns: Escape, a closed window or the end of the show end the
// process.
[[noreturn]] void runStudio(const DemoOptions& options);
