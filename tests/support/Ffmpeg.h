// What ffprobe and ffmpeg find in a media file a test made: a stream's
// entries as text, or its pictures or sound decoded to raw bytes. Both run
// the system's tools as child processes; a run that fails is a test failure
// (with ffmpeg's own message), and what it printed is returned all the same.
#pragma once

#include <string>
#include <vector>

// The values of `entries` ("stream=codec_name,duration", "frame=pts_time")
// for the streams `stream` selects ("v:0", "a"), one a line, without the
// trailing line end. Frames are counted, so "stream=nb_read_frames" is the
// number actually decoded, not the container's claim.
std::string ffprobe(const std::string& file, const std::string& stream, const std::string& entries);

// `file` decoded with the output options `what` (a map, a raw format, a pixel
// or sample format), as the bytes ffmpeg writes to its standard output.
std::string ffmpegDecode(const std::string& file, const std::vector<std::string>& what);
