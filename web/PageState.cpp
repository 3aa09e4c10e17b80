/*
 * Forwards state and error text to the page's script.
 */
#include "web/PageState.h"

#include <emscripten.h>

void setPageState(const std::string& state) {
  // UTF8ToString copies the text, so the pointer need only outlive this call.
  EM_ASM({ afterglowPage.setState(UTF8ToString($0)); }, state.c_str());
}

void setPageError(const std::string& line) {
  EM_ASM({ afterglowPage.fail(UTF8ToString($0)); }, line.c_str());
}
