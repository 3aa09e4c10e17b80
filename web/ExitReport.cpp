// Every exit() of the program tells the page how it ended: the show's end or
// Escape (0, "ended") or a failure whose one line was the last on stderr
// ("error: <line>"). The engine ends through exit() from anywhere (the clock
// at 180 s, a set-up failure deep in the start-up script), so the call
// itself is wrapped at link time (-Wl,--wrap=exit) rather than trusting
// each emscripten version's hooks for a runtime that stays alive.
#include <emscripten.h>

extern "C" {

[[noreturn]] void __real_exit(int status);

[[noreturn]] void __wrap_exit(int status) {
  EM_ASM({ afterglowPage.exited($0); }, status);
  __real_exit(status);
}

}  // extern "C"
