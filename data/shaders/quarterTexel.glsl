// One texel of a quarter-size post target, the step of the blurs' taps and
// of the depth-of-field composite's. The blurs have no size uniform and read
// both quarter- and full-size sources, so the step is fixed: one texel of the
// bright pass, which sets the reach of the bloom. Worked out per vertex: on
// llvmpipe a coordinate the fragment stage computes costs no more than an
// interpolated one, and a varying is constant or linear over a quad, which
// interpolation reproduces exactly.
const vec2 quarterTexel = vec2(1.0 / QUARTER_TARGET_WIDTH, 1.0 / QUARTER_TARGET_HEIGHT);

// The 7-tap binomial in four bilinear fetches: each fetch lands between two
// texels so the filter adds them with the right pair of weights.
const vec2 innerTap = 0.6 * quarterTexel;
const vec2 outerTap = 2.142857 * quarterTexel;
