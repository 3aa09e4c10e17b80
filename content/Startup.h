// The start-up script: turns the empty GL context into the finished
// production (lighting, programs, images, noise volume, font, the Demo, every
// scene layer, the sync events and the text) behind the loading bar.
// It loads nothing and builds nothing after it returns.
#pragma once

class Demo;

// Called once by the entry, after srand(1337) and before Demo::prepare.
Demo* runStartupScript();
