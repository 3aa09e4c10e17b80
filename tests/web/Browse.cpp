/*
 * Runs the browse script as a child process and turns what it leaves behind, exit code, stderr and
 * a JSON report on stdout, into one BrowseRun that describe() can print.
 */
#include "tests/web/Browse.h"

#include "tests/support/Process.h"

std::string BrowseRun::describe() const {
  std::string text = "browse status " + std::to_string(status);
  if (!failure.empty()) text += ": " + failure;
  for (const std::string& line : console) text += "\n  console " + line;
  if (status != 0 && !stderrText.empty()) text += "\n  stderr: " + stderrText;
  return text;
}

BrowseRun browse(const std::string& root, const std::string& page, const std::vector<std::string>& options,
                 double timeoutSeconds) {
  std::vector<std::string> argv = {SOURCE_DIR "/tests/web/browse", "--root", root, "--page", page};
  argv.insert(argv.end(), options.begin(), options.end());
  const ProcessResult result = runProcess(argv, {}, "", timeoutSeconds);
  BrowseRun run;
  // -1 marks a child that did not exit by itself, so it cannot be mistaken for one of the script's
  // own codes.
  run.status = result.exited ? result.exitCode : -1;
  run.stderrText = result.err;
  // With exceptions off, text that is not JSON parses to a discarded value, which is no object and
  // so takes the early return below.
  const nlohmann::json report = nlohmann::json::parse(result.out, nullptr, false);
  if (!report.is_object()) {
    run.failure = "no report on stdout: " + result.out.substr(0, 400);
    return run;
  }
  if (report["title"].is_string()) run.title = report["title"];
  for (const auto& line : report["console"])
    run.console.push_back(line["level"].get<std::string>() + ": " + line["text"].get<std::string>());
  for (const auto& error : report["errors"]) run.errors.push_back(error);
  run.evals = report["evals"];
  if (report.contains("failure")) run.failure = report["failure"];
  return run;
}
