// The one rule for the marks a vertex carries in its third texture
// coordinate (gpu/VertexMark.h, VERTEX_MARK_... defines): it carries mark m
// when the coordinate lies within half a unit of m. The marks are whole
// numbers sent exactly; the half unit only keeps the test clear of rounding.
bool hasVertexMark(float mark) {
  return abs(gl_MultiTexCoord0.z - mark) < 0.5;
}

// One of a beam's two crossed quads.
bool isBeamVertex() {
  return hasVertexMark(VERTEX_MARK_BEAM_ALONG_X) || hasVertexMark(VERTEX_MARK_BEAM_ALONG_Y);
}
