// The video files the capture writes, one row each: the name's ending that
// chooses it, the codecs, and what ffmpeg is told for its pictures, its
// music and the file itself. The pipe, the music's own encode and the join
// of parts all read their arguments from the row of the final file's name.
// It does not start ffmpeg (VideoPipe does) nor check a file.
#pragma once

#include <string>
#include <vector>

struct Container {
  const char* suffix;  // ".mp4": a name ending in it is written in this container
  const char* codecs;  // how the messages name it: "H.264", "lossless FFV1"
  bool takesCrf;       // --crf sets its pictures' quality
  // The pictures' encoder; crf is H.264's quality (CaptureOptions::crf).
  std::vector<std::string> (*videoArguments)(int crf);
  std::vector<std::string> audioArguments;  // the music's encoder
  std::vector<std::string> muxerArguments;  // -f and the muxer's flags
  // The music encoded on its own, beside the parts, in this audio codec.
  const char* musicSuffix;
  // A part's pictures can be named alone, as its track 1: MP4's track ids.
  // Matroska has no track ids to name (and FLAC no priming to leave out).
  bool picturesAreTrackOne;
};

// Every container, in the order the messages list them.
const std::vector<Container>& containers();

// The row whose suffix ends file; nullptr when none does.
const Container* containerFor(const std::string& file);

// ".mp4 (H.264) or .mkv (lossless FFV1)", for the messages.
std::string containerChoices();

// The file's own arguments after the muxer's: no creation date, random
// segment id or encoder version in it, so the same frames give the same
// bytes.
std::vector<std::string> fileArguments(const Container& container);
