// Pipes raw RGB frames into an ffmpeg child process that encodes them and
// muxes the music beside them. The child runs in its own process group, so a
// Ctrl-C reaches only the capture tool, which then closes the pipe and lets
// ffmpeg finish a playable file.
// It does not run a shell: every argument goes to ffmpeg as it is.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The pieces of an ffmpeg command line that the pipe and the join of
// parallel segments share (the encoders and the muxer are the Container's).
// The music is raw PCM (MusicTrack) on ffmpeg's descriptor MusicFd: its
// input's arguments, the caller adding the maps.
const int MusicFd = 3;
std::vector<std::string> musicInputArguments();
// A path as ffmpeg must be given it to take it as a plain file name.
std::string ffmpegFile(const std::string& path);

// Whether an ffmpeg can be started: an executable "ffmpeg" on PATH. False
// with the one line that says so.
bool ffmpegAvailable(std::string& error);

// Runs ffmpeg with these arguments (after the program name) to its end, in a
// process group of its own so that a Ctrl-C meant for the capture does not
// cut it short. True when it exited with status 0 and reported no error.
// Once `stop` (unless null) is set, ffmpeg is killed instead (waitForExit)
// and nothing it said is passed on.
bool runFfmpeg(const std::vector<std::string>& arguments, std::string& error,
               const volatile sig_atomic_t* stop = nullptr);

// runFfmpeg in two halves, for an ffmpeg that works beside the caller:
// startFfmpeg spawns it (pid and its hidden log come back; musicFd and
// stdinFd, unless -1, become its MusicFd and its standard input),
// finishFfmpeg waits for it, passes on what it said and closes the log.
// finishFfmpeg's result is empty when it exited with 0 and said nothing;
// else how it ended.
bool startFfmpeg(const std::vector<std::string>& arguments, int musicFd, pid_t& pid, int& log, std::string& error,
                 int stdinFd = -1);
std::string finishFfmpeg(pid_t pid, int log, const volatile sig_atomic_t* stop = nullptr);
// Runs ffprobe with these arguments to its end and hands back what it wrote
// on stdout. False with the reason when it cannot start or fails, or once
// `stop` (unless null) is set: it is killed then.
bool runFfprobe(const std::vector<std::string>& arguments, std::string& out, std::string& error,
                const volatile sig_atomic_t* stop = nullptr);

class VideoPipe {
 public:
  // musicFd: the track (a MusicTrack slice that starts at the moment of the
  // first frame written and is as long as the planned frames), or -1 for no
  // audio. ffmpeg gets a descriptor of its own; the caller still closes
  // musicFd. A capture stopped early still ends with its last frame.
  // tag, unless empty, is written as the file's comment (a part's tag).
  // The container follows the name's ending (Container); a name that ends
  // in none is refused.
  bool open(const std::string& file, int width, int height, double fps, int musicFd, int crf,
            const std::string& tag, std::string& error);
  // Top-down RGB rows, width * height * 3 bytes.
  bool write(const std::vector<uint8_t>& rgb);
  // Closes the pipe and waits for ffmpeg. True when it exited with status 0
  // and reported no error (its messages are passed on to stderr); else
  // *error says how it ended.
  bool close(std::string* error = nullptr);
  bool isOpen() const { return pid > 0; }

 private:
  pid_t pid = -1;
  int fd = -1;
  int log = -1;  // what ffmpeg says, passed on when it ends
};
