#include "gpu/NoiseTexture.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <vector>

int noiseSize = 0;
int noiseMask = 0;
bool noiseStale = true;
int permutation[514];
double gradients1[514];
double gradients2[514][2];
double gradients3[514][3];

namespace {

const int VolumeSize = 64;
const double CoordinateOffset = 4096.0;  // keeps coordinates down to -4096 positive

double randomUnit() { return static_cast<double>(rand() % (noiseSize + noiseSize) - noiseSize) / noiseSize; }

// A vector whose draws were all zero has no direction; it is left zero (its
// dot products are 0) instead of becoming NaN, which would turn texel bytes
// into an undefined float-to-int conversion. Draws are not affected.
template <int N>
void normalizeInPlace(double* v) {
  double sum = 0.0;
  for (int k = 0; k < N; ++k) sum += v[k] * v[k];
  if (sum == 0.0) return;
  double length = std::sqrt(sum);
  for (int k = 0; k < N; ++k) v[k] /= length;
}

inline double sCurve(double t) { return t * t * (3.0 - 2.0 * t); }
inline double lerp(double w, double a, double b) { return a + w * (b - a); }
inline double dot(const double* g, double x, double y, double z) { return x * g[0] + y * g[1] + z * g[2]; }

}  // namespace

void setNoiseFrequency(int frequency) {
  noiseSize = frequency;
  noiseMask = frequency - 1;
  noiseStale = true;
}

void buildNoiseTables() {
  noiseStale = false;
  const int b = noiseSize;
  // Six draws per entry in this order: the bytes of the volume depend on it.
  for (int i = 0; i < b; ++i) {
    permutation[i] = i;
    gradients1[i] = randomUnit();
    for (int k = 0; k < 2; ++k) gradients2[i][k] = randomUnit();
    normalizeInPlace<2>(gradients2[i]);
    for (int k = 0; k < 3; ++k) gradients3[i][k] = randomUnit();
    normalizeInPlace<3>(gradients3[i]);
  }
  for (int i = b - 1; i > 0; --i) {
    int j = rand() % b;
    int swap = permutation[i];
    permutation[i] = permutation[j];
    permutation[j] = swap;
  }
  // The copy past B lets lookups index p[cell + p[...]] without wrapping.
  for (int i = 0; i < b + 2; ++i) {
    permutation[b + i] = permutation[i];
    gradients1[b + i] = gradients1[i];
    for (int k = 0; k < 2; ++k) gradients2[b + i][k] = gradients2[i][k];
    for (int k = 0; k < 3; ++k) gradients3[b + i][k] = gradients3[i][k];
  }
}

double gradientNoise(const double point[3]) {
  if (noiseStale) buildNoiseTables();
  int cell0[3], cell1[3];
  double f0[3], f1[3];
  for (int a = 0; a < 3; ++a) {
    double t = point[a] + CoordinateOffset;
    int n = static_cast<int>(t);
    cell0[a] = n & noiseMask;
    cell1[a] = (cell0[a] + 1) & noiseMask;
    f0[a] = t - n;
    f1[a] = f0[a] - 1.0;
  }
  const int* p = permutation;
  int i = p[cell0[0]];
  int j = p[cell1[0]];
  int b00 = p[i + cell0[1]];
  int b10 = p[j + cell0[1]];
  int b01 = p[i + cell1[1]];
  int b11 = p[j + cell1[1]];

  double sx = sCurve(f0[0]), sy = sCurve(f0[1]), sz = sCurve(f0[2]);
  double x0 = f0[0], x1 = f1[0], y0 = f0[1], y1 = f1[1], w0 = f0[2], w1 = f1[2];
  int z0 = cell0[2], z1 = cell1[2];
  const double(*g)[3] = gradients3;

  double u = lerp(sx, dot(g[b00 + z0], x0, y0, w0), dot(g[b10 + z0], x1, y0, w0));
  double v = lerp(sx, dot(g[b01 + z0], x0, y1, w0), dot(g[b11 + z0], x1, y1, w0));
  double lo = lerp(sy, u, v);
  u = lerp(sx, dot(g[b00 + z1], x0, y0, w1), dot(g[b10 + z1], x1, y0, w1));
  v = lerp(sx, dot(g[b01 + z1], x0, y1, w1), dot(g[b11 + z1], x1, y1, w1));
  double hi = lerp(sy, u, v);
  return lerp(sz, lo, hi);
}

void computeNoiseTexels(unsigned char* texels) {
  int frequency = 4;
  double amplitude = 0.5;
  for (int octave = 0; octave < 4; ++octave, frequency *= 2, amplitude *= 0.5) {
    setNoiseFrequency(frequency);
    // 64 texels span exactly `frequency` lattice cells, the noise's period,
    // so every channel wraps seamlessly.
    const double step = static_cast<double>(frequency) / VolumeSize;
    unsigned char* out = texels + octave;
    for (int z = 0; z < VolumeSize; ++z)
      for (int y = 0; y < VolumeSize; ++y)
        for (int x = 0; x < VolumeSize; ++x, out += 4) {
          const double point[3] = {z * step, y * step, x * step};
          double value = gradientNoise(point);
          *out = static_cast<unsigned char>(static_cast<int>((value + 1.0) * amplitude * 128.0) & 0xFF);
        }
  }
}

unsigned createNoiseTexture() {
  std::vector<unsigned char> texels(static_cast<size_t>(VolumeSize) * VolumeSize * VolumeSize * 4);
  computeNoiseTexels(texels.data());
  GLuint name = 0;
  glGenTextures(1, &name);
  // Unit 6 is used by nothing else, so the upload disturbs no bound set; it
  // stays active afterwards.
  glActiveTexture(GL_TEXTURE6);
  glBindTexture(GL_TEXTURE_3D, name);
  glTexParameterf(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, VolumeSize, VolumeSize, VolumeSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  return name;
}
