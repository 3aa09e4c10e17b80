#include "post/BloomNode.h"

#include <GL/glew.h>

#include "gpu/FrameContext.h"
#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "runtime/DemoClock.h"

BloomNode::BloomNode() {
  // On for the rest of the run: only the Demo's window clear and the text
  // switch it off around themselves. The box stays GL's initial one (the
  // whole window) until the first chain sets the letterbox.
  glEnable(GL_SCISSOR_TEST);

  // The sizes come from width, height and downscale, which hold their values
  // from their initialisers (as letterbox and luminanceCutoff do): the
  // scissor boxes and the targets cannot disagree.
  const int full[2] = {static_cast<int>(width), static_cast<int>(height)};
  const int quarter[2] = {full[0] / downscale, full[1] / downscale};
  // Creation order fixes the order of the seven status lines.
  sceneTarget = new RenderTarget(full[0], full[1], GL_NEAREST);
  rowBlurTarget = new RenderTarget(full[0], full[1], GL_LINEAR);
  brightTarget = new RenderTarget(quarter[0], quarter[1], GL_LINEAR);
  bloomTarget = new RenderTarget(full[0], full[1], GL_LINEAR);
  depthTarget = new RenderTarget(full[0], full[1], GL_LINEAR);
  smallBlurTarget = new RenderTarget(quarter[0], quarter[1], GL_LINEAR);
  combinedTarget = new RenderTarget(full[0], full[1], GL_NEAREST);

  gTextures.registerTexture(SceneSlot, sceneTarget->colorTexture);
  gTextures.registerTexture(BrightSlot, brightTarget->colorTexture);
  gTextures.registerTexture(RowBlurSlot, rowBlurTarget->colorTexture);
  gTextures.registerTexture(BloomSlot, bloomTarget->colorTexture);
  gTextures.registerTexture(DepthSlot, depthTarget->colorTexture);
  gTextures.registerTexture(SmallBlurSlot, smallBlurTarget->colorTexture);
  gTextures.registerTexture(CombinedSlot, combinedTarget->colorTexture);

  for (const ProgramFiles& p : PostPrograms) gShaders.loadProgram(p.id, p.vertexFile, p.fragmentFile);
}

BloomNode::~BloomNode() {
  delete sceneTarget;
  delete combinedTarget;
  delete smallBlurTarget;
  delete depthTarget;
  delete rowBlurTarget;
  delete brightTarget;
  delete bloomTarget;
}

void BloomNode::beginDepthScene(float defaultFocus) {
  gShaders.beginDepthPass(defaultFocus);
  depthTarget->bind();
}

void BloomNode::setFullScissor() {
  glScissor(0, letterbox, static_cast<GLsizei>(width), static_cast<GLsizei>(height - 2 * letterbox));
}

void BloomNode::setSmallScissor() {
  glScissor(0, letterbox / downscale, static_cast<GLsizei>(width / downscale),
            static_cast<GLsizei>(height / downscale - (2 * letterbox) / downscale));
}

void drawUnitQuad() {
  static const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
  glBegin(GL_QUADS);
  glColor3f(1.0f, 1.0f, 1.0f);
  glTexCoord2i(0, 0);
  glVertex2i(0, 0);
  glTexCoord2i(1, 0);
  glVertex2i(1, 0);
  glTexCoord2i(1, 1);
  glVertex2i(1, 1);
  glTexCoord2i(0, 1);
  glVertex2i(0, 1);
  glEnd();
}

void BloomNode::applyPostChain() {
  if (!gFrame.drawing()) {
    // Every pass only draws; what the frame carries on is the program the
    // last one selects.
    gShaders.useProgram(FinalPassProgram);
    return;
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // Closes the Demo's colour-pass bind: the viewport is the window's again.
  sceneTarget->unbind();

  // 1: bright pass at quarter size. Passes 1-3 inherit whatever blending the
  // colour pass left on; only pass 4 sets and clears it.
  setSmallScissor();
  brightTarget->bind();
  gShaders.useProgram(BrightPassProgram);
  bindTexture(SceneSlot);
  gShaders.setUniform1f("luminanceCutoff", luminanceCutoff);
  drawUnitQuad();
  brightTarget->unbind();

  // 2, 3: separable blur of the bright pass into the bloom.
  setFullScissor();
  rowBlurTarget->bind();
  gShaders.useProgram(BlurRowsProgram);
  bindTexture(BrightSlot);
  drawUnitQuad();
  rowBlurTarget->unbind();

  setFullScissor();
  bloomTarget->bind();
  gShaders.useProgram(BlurColsProgram);
  bindTexture(RowBlurSlot);
  drawUnitQuad();
  bloomTarget->unbind();

  // 4: scene plus bloom, added.
  combinedTarget->bind();
  gShaders.useProgram(CopyProgram);
  bindTexture(SceneSlot);
  drawUnitQuad();
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  bindTexture(BloomSlot);
  drawUnitQuad();
  glDisable(GL_BLEND);
  combinedTarget->unbind();

  // 5, 6: the combined picture blurred down to quarter size.
  rowBlurTarget->bind();
  gShaders.useProgram(BlurRowsProgram);
  bindTexture(CombinedSlot);
  drawUnitQuad();
  rowBlurTarget->unbind();

  setSmallScissor();
  smallBlurTarget->bind();
  gShaders.useProgram(BlurColsProgram);
  bindTexture(RowBlurSlot);
  drawUnitQuad();
  smallBlurTarget->unbind();

  // 7: depth-of-field composite into the window (unbind left it bound).
  setFullScissor();
  gShaders.useProgram(DofCompositeProgram);
  bindDepthOfFieldTextures(SceneSlot, SmallBlurSlot, DepthSlot);
  drawUnitQuad();

  // 8: the final pass over it; what stays is what program 955 writes. Its
  // uniform goes before the binder here, and the binder leaves unit 2 active
  // with the noise volume, which the next frame inherits.
  gShaders.useProgram(FinalPassProgram);
  gShaders.setUniform1f("time", gClock->time);
  bindTexturePairWithNoise(SceneSlot, CloudSlot);
  drawUnitQuad();

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}
