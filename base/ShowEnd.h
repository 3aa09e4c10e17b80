// The one way the show ends on its own terms: the clock once demo time
// passes 180 s, and Escape or a closed window in the main loop. By default
// the process exits with status 0; a program that has files to finish (the
// capture) installs its own end, which finishes them in order and then ends
// the process itself.
// It does not cover failures (those exit(1) where they are found) nor the
// studio's own keys.
#pragma once

// An end must not return: it ends the process.
typedef void (*ShowEnd)();

// Installs end in place of exit(0); nullptr puts the default back.
void setShowEnd(ShowEnd end);

// Ends the show through the installed end. Should an end return anyway,
// the process still exits with 0: nothing after the end may run.
[[noreturn]] void endShow();
