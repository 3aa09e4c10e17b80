// PageState: what the page shows and the tests wait on. The state is
// written to the page's root element as data-state ("loading", "seeking",
// "playing", "paused", "ended", "error: <one line>") and, for an error, the
// line is shown in the page itself.
// It does not decide anything: the entry and the page's script set it.
#pragma once

#include <string>

void setPageState(const std::string& state);
// The state "error: <line>", the line also shown over the canvas.
void setPageError(const std::string& line);
