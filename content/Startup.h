// The start-up script: turns the empty GL context into the finished
// production (lighting, programs, images, noise volume, font, the Demo, every
// scene layer, the sync events and the text) behind the loading bar.
// It loads nothing after it returns; buildShow builds a show again.
#pragma once

class Demo;

// Called once by the entry, after srand(1337) and before Demo::prepare:
// loadProduction, then buildShow with the loading bar.
Demo* runStartupScript();

// The loading: lighting, programs, images, noise volume, font and the Demo
// (its post stage), behind the loading bar.
Demo* loadProduction();
// Everything the show is made of onto `demo`: every scene layer, the sync
// events and the text, drawing from rand() in their fixed order, then the
// loading bar's closing sweep. With loadingBar false no bar step is drawn
// (no GL call but what the builders' own objects make): the rebuild of a
// show in place over what loading made.
void buildShow(Demo* demo, bool loadingBar);
