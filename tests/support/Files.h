// Whole files read into a string for tests: bytes as they are, no newline
// translation. A missing or unreadable file reads as empty, so the caller's
// expectation on the contents says what was wrong.
#pragma once

#include <string>

std::string readFile(const std::string& path);
