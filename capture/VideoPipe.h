// Pipes raw RGB frames into an ffmpeg child process that encodes them and
// muxes the music beside them. The child runs in its own process group, so a
// Ctrl-C reaches only the capture tool, which then closes the pipe and lets
// ffmpeg finish a playable file.
// It does not run a shell: every argument goes to ffmpeg as it is.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The pieces of an ffmpeg command line that the pipe and the join of
// parallel segments share. The container follows the name: ".mkv" is
// Matroska with FFV1 (and FLAC), anything else H.264 (and AAC), ".mp4" in MP4.
// The music cut to the demo times [audioStart, audioEnd), padded with
// silence to that length; input number audioInput; maps video from input 0.
std::vector<std::string> musicArguments(const std::string& audioPath, double audioStart, double audioEnd,
                                        int audioInput);
std::vector<std::string> encoderArguments(const std::string& file, bool withAudio);
std::vector<std::string> containerArguments(const std::string& file);
// A path as ffmpeg must be given it to take it as a plain file name.
std::string ffmpegFile(const std::string& path);

// Runs ffmpeg with these arguments (after the program name) to its end, in a
// process group of its own so that a Ctrl-C meant for the capture does not
// cut it short. True when it exited with status 0.
bool runFfmpeg(const std::vector<std::string>& arguments, std::string& error);

class VideoPipe {
 public:
  // audioPath may be empty (no audio track). The track is cut to the demo
  // times [audioStart, audioEnd): audio sample 0 of the file is the moment of
  // the first frame written, and the track is exactly as long as the planned
  // frames (padded with silence if the music is shorter). A capture stopped
  // early still ends with its last frame.
  bool open(const std::string& file, int width, int height, double fps, const std::string& audioPath,
            double audioStart, double audioEnd, std::string& error);
  // Top-down RGB rows, width * height * 3 bytes.
  bool write(const std::vector<uint8_t>& rgb);
  // Closes the pipe and waits for ffmpeg. True when it exited with status 0.
  bool close();
  bool isOpen() const { return pid > 0; }

 private:
  pid_t pid = -1;
  int fd = -1;
};
