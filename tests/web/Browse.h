// The web tests' way into headless Chromium: runs tests/web/browse (a page of
// a folder served on 127.0.0.1, driven over the DevTools protocol) and parses
// the report it prints. It adds nothing of its own: what a run does is the
// script's options, passed as they are.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct BrowseRun {
  int status = -1;      // the script's exit status: 0 done, 3 console errors, 4 a wait timed out
  std::string title;    // document.title at the end
  std::vector<std::string> console;  // "level: text", every message in order
  std::vector<std::string> errors;   // the error lines' texts
  nlohmann::json evals = nlohmann::json::array();  // each --eval's result
  std::string failure;  // why a wait or a step failed
  std::string stderrText;
  // One paragraph for a failed expectation: status, failure, console.
  std::string describe() const;
};

// browse --root root --page page, then options; a run that takes longer than
// timeoutSeconds is killed (status -1).
BrowseRun browse(const std::string& root, const std::string& page, const std::vector<std::string>& options,
                 double timeoutSeconds = 300.0);
