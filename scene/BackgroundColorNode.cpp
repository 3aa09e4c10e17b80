/*
 * Passes its colour to gFrame in begin, so ahead of its own children, with alpha fixed at 1.
 */
#include "scene/BackgroundColorNode.h"

#include "gpu/FrameContext.h"

BackgroundColorNode::BackgroundColorNode(float red, float green, float blue) : red(red), green(green), blue(blue) {}

BackgroundColorNode::~BackgroundColorNode() = default;

void BackgroundColorNode::begin() { gFrame.clearColor(red, green, blue, 1.0f); }
