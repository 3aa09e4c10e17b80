// BloomNode: the post-processing stage. It owns the seven render targets and
// the post programs, and turns the two scene passes of a frame (depth pre-pass
// into depthTarget, colour pass into sceneTarget) into the final picture in
// the window: bright pass, separable blur, additive bloom, a quarter-size blur
// of the result, the depth-of-field composite and the final "tv" pass, all
// inside the letterbox band.
// It does not draw the scenes or the text and does not clear the window; the
// Demo drives the passes around it in a fixed order (see Demo::render).
#pragma once

#include "gpu/ResourceIds.h"
#include "runtime/Window.h"

class RenderTarget;

// The stage's programs, in the order its constructor loads them.
inline constexpr ProgramFiles PostPrograms[] = {
    {BrightPassProgram, "simple.vert", "brightpass.frag"},
    {BlurRowsProgram, "blurRows.vert", "gauss7rows.frag"},
    {BlurColsProgram, "blurCols.vert", "gauss7cols.frag"},
    {CopyProgram, "simple.vert", "simple.frag"},
    {SwirlPostProgram, "simple.vert", "swirl.frag"},
    {DepthPassProgram, "dofPrePass.vert", "dofPrePass.frag"},
    {DofCompositeProgram, "dof.vert", "dof.frag"},
    {DepthPassSpriteProgram, "dofPrePass.vert", "dofPrePassPart.frag"},
    {DepthPassHeightmapProgram, "DOFheightmap.vert", "dofPrePass.frag"},
    {FinalPassProgram, "tv.vert", "tv.frag"},
};

// The quarter-size targets' side over the full-size ones'.
const int PostDownscale = 4;

// Focal distance of the depth pre-pass while no spline tracker has set one.
const float DefaultFocus = 26.0f;

class BloomNode {
 public:
  // Turns the scissor test on for good, creates the targets (seven status
  // lines), registers their textures and loads the ten programs from
  // "data/shaders/" (a compile error ends the process). Needs a GL 2.0
  // context; the start-up script's programs and textures come first.
  BloomNode();
  // Releases the seven targets. The demo itself never destroys the stage.
  virtual ~BloomNode();

  // Depth pre-pass: the shader library substitutes its depth programs, and
  // depthTarget is bound (viewport pushed). The Demo unbinds it.
  void beginDepthScene(float defaultFocus);

  // The eight passes. Expects sceneTarget bound by the Demo (it closes that
  // bind). Leaves behind, for the next frame to rely on: the full letterbox
  // scissor box, program 955 current, texture unit 2 active with the noise
  // volume bound and GL_TEXTURE_3D enabled, blending off, depth test and
  // depth writes on, the window framebuffer bound.
  void applyPostChain();

  unsigned width = WindowWidth;
  int letterbox = LetterboxRows;
  unsigned height = WindowHeight;
  int downscale = PostDownscale;
  RenderTarget* sceneTarget = nullptr;
  RenderTarget* combinedTarget = nullptr;
  RenderTarget* smallBlurTarget = nullptr;
  RenderTarget* depthTarget = nullptr;
  RenderTarget* rowBlurTarget = nullptr;
  RenderTarget* brightTarget = nullptr;
  RenderTarget* bloomTarget = nullptr;
  // Bright-pass threshold; the Demo copies the clock's syncValue here on
  // frames carrying the post sync flag.
  float luminanceCutoff = 0.9f;

 private:
  void setFullScissor();
  void setSmallScissor();
};

// One white GL_QUADS quad over the unit square with matching texture
// coordinates, white front and back material. Under the chain's (0,1) ortho
// it fills the viewport.
void drawUnitQuad();
