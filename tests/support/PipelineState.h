// Undoes what the post chain deliberately leaves behind for the next frame
// (FinalPassProgram, the noise volume on unit 2, the letterbox scissor), so
// GL tests that run the Demo or the post stage leave a clean context to the
// tests after them in the same process.
// It does not touch the matrix stacks, blending or the depth state.
// Tests that draw with fixed function between such stages use the texture
// half of it on its own.
#pragma once

void resetPipelineState();

// Disables 2D and 3D texturing on units 2, 1 and 0, binding nothing; unit 0
// is active afterwards. Fixed-function drawing after the post chain or a
// material is then not modulated by what they left enabled.
void disableTextureUnits();
