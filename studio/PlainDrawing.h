// A scope for drawing straight into the window after a frame, whatever state
// the show left: the window framebuffer bound, no program, every texture unit
// off, no blending, depth, scissor, lighting, fog, alpha or stencil test, fill
// mode, the whole colour mask and viewport, identity texture matrix on unit 0.
// Everything (the attributes, the program, the framebuffer binding, the
// texture matrix) is put back when the scope ends, so the next frame of the
// show finds GL as the last one left it. Matrix mode is modelview inside.
#pragma once

class PlainDrawing {
 public:
  PlainDrawing();
  ~PlainDrawing();
  PlainDrawing(const PlainDrawing&) = delete;
  PlainDrawing& operator=(const PlainDrawing&) = delete;

 private:
  int framebuffer = 0;
  int program = 0;
};
