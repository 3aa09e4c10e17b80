#include "scene/LightTable.h"

#include <GL/glew.h>

LightTable gLights;

void initLighting() {
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const GLfloat dim[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  // Taken through the modelview current at start-up (identity), so the light
  // sits at the eye until a light node moves the shader's copy.
  glLightfv(GL_LIGHT0, GL_POSITION, origin);
  glLightfv(GL_LIGHT0, GL_AMBIENT, dim);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialfv(GL_FRONT, GL_AMBIENT, white);
  glMaterialf(GL_FRONT, GL_SHININESS, 32.0f);
}
