// What a vertex carries in its third texture coordinate for the sprite
// program and its depth pre-pass stand-in: whether it is a sprite's corner,
// to be grown on screen, or the edge of one of a beam's two crossed quads, to
// be spread to the shaft's width. The engine sends these values and GLSL gets
// the same numbers as defines (VERTEX_MARK_...), so neither side types them.
// The one rule for reading a mark, on both sides: a vertex carries mark m
// when its coordinate lies within half a unit of m (hasVertexMark in
// vertexMark.glsl). A plain glTexCoord2f sends None.
#pragma once

enum class VertexMark { None = 0, SpriteCorner = 1, BeamAlongX = 2, BeamAlongY = 3 };

// The mark as the texture coordinate that carries it.
constexpr float markValue(VertexMark mark) { return static_cast<float>(mark); }
