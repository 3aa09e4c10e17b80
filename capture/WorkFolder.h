// The capture's work folder: a hidden folder beside the output, on the same
// file system, where a video (one process's or the jobs' parts and their
// join) or a sheet's stills are made, so the finished file is renamed into
// place and a failure leaves what was at the output name before.
// Its name carries the owner's process id (".afterglow-capture-<pid>-XXXXXX"):
// a capture killed outright cannot remove its folder, so the next capture
// into the same folder removes every one whose owner is gone, and the hidden
// PNG files such a capture left half-written (".afterglow-capture-<pid>-<n>.png").
// It does not decide what goes into the folder.
#pragma once

#include <string>

// ".afterglow-capture-<pid>-" for this process: how every name the cleanup
// below may remove starts (a work folder's, a hidden PNG file's), so the
// names made and the names recognised cannot drift apart.
std::string ownedNamePrefix();

// Removes from `folder` the work folders and hidden PNG files of captures
// that are gone.
void removeAbandonedWork(const std::string& folder);

// Creates the work folder beside `output` after removing the abandoned ones
// there. It is also the output's lock: while a live capture's work folder
// names the same output, this one is refused. Empty, with a one-line reason in `error`, when it cannot.
std::string createWorkFolder(const std::string& output, std::string& error);

// Removes the folder and everything in it; a name that is no work folder
// is left alone.
void removeWorkFolder(const std::string& folder);

// The work folder a job's segment file lies in (the file's folder, or the
// segment file itself for a sheet's stills); empty when it is none.
std::string workFolderOf(const std::string& segmentFile);
