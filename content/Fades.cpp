// Fade and flash layers; see Fades.h.
#include "content/Fades.h"

#include "content/BuildHelpers.h"
#include "scene/FaderQuad.h"

// Registers a FaderQuad for just the fade's length; nothing holds the colour afterwards, so a fade
// up to a cut needs a fade-out starting there, as at 110.77 s.
void buildFade(Demo* demo, float startTime, float duration, bool fadeOut, float red, float green, float blue,
               float alpha) {
  FaderQuad* fader = new FaderQuad(duration, red, green, blue, alpha, fadeOut);
  registerLayer(demo, fader, {{startTime, startTime + duration}});
}

void buildFlash(Demo* demo, float startTime) {
  FaderQuad* flash = new FaderQuad(OneBeat, 1, 1, 1, 1, true);
  registerLayer(demo, flash, {{startTime, startTime + OneBeat}});
}
