// The master is normalised by measuring, not by a hand-tuned constant: the
// limiter lowers the loudness a little as it works, so the make-up gain is
// corrected over a few measure-and-limit rounds until it sits on target.
#include "tools/music/Mixer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "tools/music/Curve.h"
#include "tools/music/Filter.h"
#include "tools/music/Limiter.h"
#include "tools/music/Reverb.h"
#include "tools/music/SongTiming.h"

namespace {

constexpr float Rate = float(song::SampleRate);

// Gain curve of the kick sidechain: dips just before the kick's first sample
// (no click in held notes) and recovers over about a quarter of a second.
std::vector<float> duckEnvelope(const std::vector<double>& kicks, int64_t frames) {
  std::vector<float> env(size_t(frames), 0.0f);
  const int64_t lead = int64_t(0.002f * Rate), hold = int64_t(0.02f * Rate);
  const int64_t length = int64_t(0.45f * Rate);
  for (double beat : kicks) {
    int64_t at = song::beatToSample(beat);
    for (int64_t i = -lead; i < length; ++i) {
      int64_t n = at + i;
      if (n < 0 || n >= frames) continue;
      float v;
      if (i < 0) v = float(i + lead) / float(lead);
      else if (i < hold) v = 1.0f;
      else v = std::exp(-float(i - hold) / (0.085f * Rate));
      env[size_t(n)] = std::max(env[size_t(n)], v);
    }
  }
  return env;
}

void renderPart(const Part& part, StereoBuffer& out) {
  for (const Note& note : part.notes) part.instrument->render(note, out);
}

}  // namespace

StereoBuffer Mixer::mix(Arrangement& arrangement, MasterReport& report) const {
  const int64_t frames = song::TotalSamples;
  std::vector<Part>& parts = arrangement.parts;
  const std::vector<float> duck = duckEnvelope(arrangement.kickBeats, frames);

  StereoBuffer dry(frames), reverbSend(frames), delaySend(frames);
  // Bounded batches keep memory at a few hundred MB: one full-length stereo
  // buffer per part in flight.
  const size_t batch = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  for (size_t first = 0; first < parts.size(); first += batch) {
    size_t last = std::min(parts.size(), first + batch);
    std::vector<StereoBuffer> buffers;
    for (size_t i = first; i < last; ++i) buffers.emplace_back(frames);
    std::vector<std::thread> workers;
    for (size_t i = first; i < last; ++i) workers.emplace_back(renderPart, std::cref(parts[i]), std::ref(buffers[i - first]));
    for (auto& w : workers) w.join();
    for (size_t i = first; i < last; ++i) {
      const Part& part = parts[i];
      const StereoBuffer& b = buffers[i - first];
      std::vector<float> gain(static_cast<size_t>(frames), part.gain);
      if (part.duck > 0.0f)
        for (size_t n = 0; n < gain.size(); ++n) gain[n] *= 1.0f - part.duck * duck[n];
      auto accumulate = [&](StereoBuffer& bus, float send) {
        if (send == 0.0f) return;
        for (size_t n = 0; n < gain.size(); ++n) {
          float g = gain[n] * send;
          bus.left[n] += b.left[n] * g;
          bus.right[n] += b.right[n] * g;
        }
      };
      accumulate(dry, 1.0f);
      accumulate(reverbSend, part.reverbSend);
      accumulate(delaySend, part.delaySend);
    }
  }

  // The echo feeds the reverb a little so repeats sit in the same room.
  EchoDelay(int(song::beatToSample(0.75)), 0.38f).process(delaySend);
  for (int64_t n = 0; n < frames; ++n) {
    reverbSend.left[size_t(n)] += delaySend.left[size_t(n)] * 0.2f;
    reverbSend.right[size_t(n)] += delaySend.right[size_t(n)] * 0.2f;
  }
  Reverb(0.75f, 0.35f).process(reverbSend);

  const Curve masterCutoff = {{0, 19000}, {368, 19000}, {377, 900}, {390, 500}};
  // The arc of the track: quieter intro and breakdowns, the drop on top.
  // Steps are short ramps at section starts so nothing clicks.
  const Curve level = {{0, 0.5f},     {44, 0.5f},    {48, 0.78f},  {68, 0.78f},  {68.5, 0.85f}, {106, 0.85f},
                       {110, 0.75f},  {111, 0.88f},  {219, 0.88f}, {219.5, 0.7f}, {236, 0.7f},   {240, 1.0f},
                       {303, 1.0f},   {303.5, 0.68f}, {336, 0.72f}, {336.5, 0.9f}, {368, 0.9f}};
  const Curve fade = {{0, 1}, {377, 1}, {389, 0}};
  StateVariableFilter lowL, lowR;
  DcBlocker dcL(8.0f, Rate), dcR(8.0f, Rate);
  StereoBuffer master(frames);
  float gain = 1.0f;
  for (int64_t n = 0; n < frames; ++n) {
    // Automation is read once per 32 frames (0.7 ms), which no ear resolves.
    if (n % 32 == 0) {
      double beat = double(n) / (song::BeatSeconds * song::SampleRate);
      float hz = masterCutoff.at(beat);
      lowL.setCutoff(hz, 0.707f, Rate);
      lowR.setCutoff(hz, 0.707f, Rate);
      float f = fade.at(beat);
      gain = f * f * level.at(beat);  // a squared ramp sounds like an even fade
    }
    float duckedReverb = 1.0f - 0.3f * duck[size_t(n)];
    float l = dry.left[size_t(n)] + reverbSend.left[size_t(n)] * 2.2f * duckedReverb + delaySend.left[size_t(n)] * 0.55f;
    float r = dry.right[size_t(n)] + reverbSend.right[size_t(n)] * 2.2f * duckedReverb + delaySend.right[size_t(n)] * 0.55f;
    master.left[size_t(n)] = dcL.process(lowL.lowPass(l)) * gain;
    master.right[size_t(n)] = dcR.process(lowR.lowPass(r)) * gain;
  }

  const Limiter limiter(ceilingDb, 0.0015f, 0.12f);
  const std::vector<float> peaks = Limiter::detectPeaks(master);
  // First guess from the unlimited loudness, one correction for what the
  // limiter takes away, then the final gain curve.
  std::vector<float> gains(peaks.size(), 1.0f);
  float makeUp = 1.0f;
  for (int round = 0; round < 2; ++round) {
    report.loudness = LoudnessMeter::integrated(master, gains);
    makeUp *= std::pow(10.0f, float(targetLufs - report.loudness) / 20.0f);
    gains = limiter.gains(peaks, makeUp);
  }
  report.gain = makeUp;
  return Limiter::apply(master, gains);
}
