#include "content/Startup.h"

#include "runtime/Demo.h"
#include "text/Font.h"

Demo* runStartupScript() {
  // The font comes before the Demo: its text overlay takes gFont.
  gFont = new Font;
  return new Demo("data/music.mp3", true);
}
