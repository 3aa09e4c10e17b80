// The sound of a capture's video: the demo's own decode of the music (the
// gapless PCM the live demo plays), cut by sample to a stretch of demo time
// and handed to ffmpeg as raw PCM, never the MP3 for ffmpeg to decode its own
// way. So a file damaged part-way sounds in the video as in the show (the
// music stops at the damage instead of resyncing past it), and the music is
// read once, at start: moving or rebuilding it during a capture changes
// nothing.
// It does not decode (Sound does) or run ffmpeg (VideoPipe does).
#pragma once

#include <cstdint>
#include <string>

class Sound;

// ffmpeg's input options for the PCM slice on descriptor `fd` of the ffmpeg
// process ("pipe:N"), placed before that input's "-i".
extern const char* const MusicPcmFormat[6];

// The sample the live demo plays at demo time t: playback starts at sample 0
// with the clock.
int64_t musicSampleAt(double t);

// Sample frames of `frames` video frames at `fps`.
int64_t musicSamplesFor(long frames, double fps);

// An anonymous in-memory file holding `count` stereo frames of the decoded
// music from sample `first` on (silence past the music's end, as the demo
// plays it), positioned at its start. -1 with a one-line reason on failure.
int musicSlice(const Sound& sound, int64_t first, int64_t count, std::string& error);
