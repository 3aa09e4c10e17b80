/*
 * Registers two programs that show a vertex's normal or its tangent as colour, sharing one
 * fragment shader.
 */
#include "tests/geometry/ProbePrograms.h"

#include "tests/support/TestProgram.h"

namespace {

const char* NormalVertex =
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  gl_FrontColor = vec4(gl_Normal * 0.5 + 0.5, 1.0);\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "}\n";

// Fixed-function GL has no tangent input, so this one is a generic attribute, which drawing code
// has to find by the exact name "Tangent".
const char* TangentVertex =
    "attribute vec3 Tangent;\n"
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  gl_FrontColor = vec4(Tangent * 0.5 + 0.5, 1.0);\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "}\n";

// Reads the texture coordinate so the linker keeps it for feedback.
const char* Fragment = "void main() { gl_FragColor = gl_Color + 0.001 * gl_TexCoord[0]; }\n";

}  // namespace

void registerProbes() {
  registerTestProgram(NormalProbe, NormalVertex, Fragment);
  registerTestProgram(TangentProbe, TangentVertex, Fragment);
}
