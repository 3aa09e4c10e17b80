/*
 * Rewrites a primitive's vertex list into one WebGL can draw and returns the mode that goes with
 * it. Quads, quad strips and polygons are converted in either mode; triangles, strips and fans
 * change only when outlined, and other primitives pass through as a copy. Outlines are built as
 * separate line pairs by the edge helpers.
 */
#include "web/gl/PrimitiveAssembly.h"

namespace {

void edge(const std::vector<ShimVertex>& in, size_t a, size_t b, std::vector<ShimVertex>& out) {
  out.push_back(in[a]);
  out.push_back(in[b]);
}

void triangleOutline(const std::vector<ShimVertex>& in, size_t a, size_t b, size_t c, std::vector<ShimVertex>& out) {
  edge(in, a, b, out);
  edge(in, b, c, out);
  edge(in, c, a, out);
}

void quadOutline(const std::vector<ShimVertex>& in, size_t a, size_t b, size_t c, size_t d, std::vector<ShimVertex>& out) {
  edge(in, a, b, out);
  edge(in, b, c, out);
  edge(in, c, d, out);
  edge(in, d, a, out);
}

}  // namespace

GLenum assemblePrimitive(GLenum primitive, const std::vector<ShimVertex>& in, bool outline, std::vector<ShimVertex>& out) {
  // Cleared before `in` is read, so the two must be different vectors.
  out.clear();
  const size_t n = in.size();
  switch (primitive) {
    case GL_QUADS:
      // Written as q + 3 < n because n is unsigned and n - 3 would wrap for short input. Leftover
      // vertices are dropped: 7 vertices make one quad.
      for (size_t q = 0; q + 3 < n; q += 4) {
        if (outline) {
          quadOutline(in, q, q + 1, q + 2, q + 3, out);
        } else {
          // Both triangles end in q + 3, which keeps the quad's last vertex as the provoking one.
          for (size_t k : {q, q + 1, q + 3, q + 1, q + 2, q + 3}) out.push_back(in[k]);
        }
      }
      return outline ? GL_LINES : GL_TRIANGLES;
    case GL_QUAD_STRIP:
      // Quad q is (2q+2, 2q, 2q+1, 2q+3) in Mesa's split: its diagonal runs
      // from 2q to 2q+3, not along the strip's. Interpolated values (the
      // terrain's water line) follow the diagonal, so it must be Mesa's.
      for (size_t q = 0; q + 3 < n; q += 2) {
        if (outline) {
          // The strip's vertices zigzag, so q + 3 comes before q + 2 to walk round the quad's
          // border.
          quadOutline(in, q, q + 1, q + 3, q + 2, out);
        } else {
          for (size_t k : {q + 2, q, q + 3, q, q + 1, q + 3}) out.push_back(in[k]);
        }
      }
      return outline ? GL_LINES : GL_TRIANGLES;
    case GL_TRIANGLES:
      if (!outline) break;
      for (size_t t = 0; t + 2 < n; t += 3) triangleOutline(in, t, t + 1, t + 2, out);
      return GL_LINES;
    case GL_TRIANGLE_STRIP:
      if (!outline) break;
      // Each triangle gets its own three edges, so neighbours repeat the shared one.
      for (size_t t = 0; t + 2 < n; ++t) triangleOutline(in, t, t + 1, t + 2, out);
      return GL_LINES;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
      if (!outline && primitive == GL_TRIANGLE_FAN) break;
      if (outline && primitive == GL_POLYGON) {
        // The modulo closes the loop from the last vertex to the first; fewer than three vertices
        // give no edges.
        for (size_t k = 0; k < n && n >= 3; ++k) edge(in, k, (k + 1) % n, out);
        return GL_LINES;
      }
      if (outline) {
        for (size_t t = 1; t + 1 < n; ++t) triangleOutline(in, 0, t, t + 1, out);
        return GL_LINES;
      }
      // A filled polygon is drawn as a fan around its first vertex, which suits the convex
      // polygons GL allows.
      out = in;
      return GL_TRIANGLE_FAN;
    default:
      break;
  }
  out = in;
  return primitive;
}
