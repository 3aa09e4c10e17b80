/*
 * Hands the colour fields to GL at each begin(), so later changes to them count.
 */
#include "scene/BackgroundColorNode.h"

#include <GL/glew.h>

BackgroundColorNode::BackgroundColorNode(float red, float green, float blue) : red(red), green(green), blue(blue) {}

BackgroundColorNode::~BackgroundColorNode() = default;

void BackgroundColorNode::begin() { glClearColor(red, green, blue, 1.0f); }
