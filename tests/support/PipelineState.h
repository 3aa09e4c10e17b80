// Undoes what the post chain deliberately leaves behind for the next frame
// (program 955, the noise volume on unit 2, the letterbox scissor), so GL
// tests that run the Demo or the post stage leave a clean context to the
// tests after them in the same process.
// It does not touch the matrix stacks, blending or the depth state.
#pragma once

void resetPipelineState();
