// Screen fades and beat flashes: one FaderQuad layer per call, independent of
// the camera, drawn at its place in the layer order (over the scenes
// registered before it). The fader's clock runs only while its layer is
// active, so the window is exactly the fade's duration.
#pragma once

class Demo;

void buildFade(Demo* demo, float startTime, float duration, bool fadeOut, float red, float green, float blue,
               float alpha);
// A white flash fully opaque at startTime and clear one beat later.
void buildFlash(Demo* demo, float startTime);
