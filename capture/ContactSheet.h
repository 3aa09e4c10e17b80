// The contact sheet: the show at a glance, one picture holding a grid of
// stills, each cut to the picture between the letterbox bands, shrunk to a
// quarter and labelled with its demo time in a small built-in pixel font.
// It composes and writes; the stills come from the capture jobs. The file is
// written one row of tiles at a time, each still read, shrunk and dropped in
// turn, so memory does not grow with the number of stills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CapturePlan;

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // top row first
};

// Stills of the window's size (or any size with the same LetterboxRows
// bands) and one label per still ("0:00 0.0 s" and the like: digits, ':',
// '.', 's', space).
RgbPicture composeContactSheet(const std::vector<RgbPicture>& stills, const std::vector<std::string>& labels);

// The label of a still at demo time t.
std::string sheetLabel(double t);

// Reads the plan's stills from `folder`, composes them and writes `file`
// (through a hidden name beside it, so a failure leaves no half file).
bool writeContactSheet(const CapturePlan& plan, const std::string& folder, const std::string& file,
                       std::string& error);
