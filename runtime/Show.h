// The show as one thing that can start over inside the running process. Its
// state lives in the Demo (layers, the graph and every part the builders
// made, the clock, the text) and in a few globals: the light table, the
// shader library's current program, depth-pass flag and focus, the beat
// counters, the rand() position, the post stage's bloom cutoff, and the two
// GL values one frame leaves for the next (the clear colour and the program
// in use). rewindShow puts each back as it stood before frame 0 and builds
// the graph again from the same rand() position, over what loading made
// (programs, textures, noise volume, font, post stage, sound).
// It does not run frames or touch the sound's position: whoever rewinds
// seeks on and places the music.
#pragma once

// Right after loading, before the first builder draws: the rand() position
// every build of the show starts from.
void recordShowSeed();
// After Demo::prepare (and the warm-up), before frame 0: the globals and GL
// values frame 0 starts from.
void recordShowStart();

// Frees the running show and makes gDemo a new one, prepared, its clock at 0
// (reading the old clock's tick source), every recorded global put back, so
// that its frames are those of a fresh start. The sound keeps its channel as
// it is. Call between frames.
void rewindShow();
