// The 640x480 overlay space shared by the loading bar, screen quads and text:
// an orthographic projection with the origin at the bottom left, whatever the
// window or target size, over an identity modelview.
// It only pushes and pops the two matrix stacks; blending, depth test and
// textures stay with each caller, whose own order around these calls matters.
#pragma once

// Projection: push, identity, glOrtho(0, 640, 0, 480, -1, 1); then modelview:
// push, identity. The modelview mode is current afterwards, so the caller can
// go on to place what it draws.
void pushOverlayProjection();

// Projection pop, then modelview pop: the modelview mode is current
// afterwards, as everything drawn after the overlay expects.
void popOverlayProjection();
