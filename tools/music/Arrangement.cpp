// Patterns are written beat by beat against half-open ranges of beats
// [from, to), the same convention as the demo's layer windows, so a part
// that stops "at 106" plays nothing on beat 106 itself.
#include "tools/music/Arrangement.h"

#include <cmath>
#include <initializer_list>

#include "tools/music/DrumSynth.h"
#include "tools/music/Harmony.h"
#include "tools/music/ToneSynth.h"

namespace {

struct Range {
  double from, to;
};

// Ranges may overlap or come in any order, since the first match ends the search; an empty list
// gives false.
bool inAny(double beat, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    if (beat >= r.from && beat < r.to) return true;
  return false;
}

// Four beats to a bar, both counted from 0, so beat 111 falls in bar 27 and beat 112 opens bar 28.
int barOf(double beat) { return int(std::floor(beat / 4.0)); }

// Appends the chord's tones to the note one by one, so note.chord needs room for all of them. The
// plain pitch field gets the first tone, and pan stays at 0.
Note chordNote(double beat, double length, const Chord& chord, float velocity) {
  Note note{beat, length, chord.notes[0], velocity, 0.0f};
  for (float pitch : chord.notes) note.chord[note.chordSize++] = pitch;
  return note;
}

// Melody notes: beat offset within the phrase, length, MIDI pitch.
struct Tone {
  double at, length;
  float pitch;
};

// Over the main progression, 8 bars.
const Tone ThemeMain[] = {
    {0, 1.5, 76},  {1.5, .5, 74}, {2, 1, 72},    {3, .5, 71},    {3.5, .5, 72}, {4, 2, 69},    {6, .5, 72},
    {6.5, 1.5, 76}, {8, 1.5, 79}, {9.5, .5, 76}, {10, 1, 74},    {11, 1, 72},   {12, 1.5, 74}, {13.5, .5, 71},
    {14, 1, 67},   {15, .5, 71},  {15.5, .5, 74}, {16, 1, 76},   {17, 1, 81},   {18, .5, 79},  {18.5, .5, 76},
    {19, 1, 74},   {20, 1.5, 72}, {21.5, .5, 74}, {22, 2, 76},   {24, .5, 79},  {24.5, .5, 76}, {25, 1, 72},
    {26, 1, 74},   {27, 1, 76},   {28, 2, 74},   {30, 1.5, 71},
};
// Over the space progression, 4 bars.
const Tone ThemeSpace[] = {
    {0, 1, 69},   {1, 1, 72},   {2, 1.5, 77}, {3.5, .5, 76}, {4, 1.5, 74}, {5.5, .5, 71},  {6, 2, 67},
    {8, 1, 71},   {9, 1, 76},   {10, 1.5, 79}, {11.5, .5, 76}, {12, 1.5, 72}, {13.5, .5, 71}, {14, 2, 69},
};
// Over the terrain progression, 4 bars.
const Tone ThemeTerrain[] = {
    {0, .5, 77},  {.5, .5, 76}, {1, 1, 74},  {2, 1, 69},   {3, 1, 72},    {4, 1.5, 71},  {5.5, .5, 74},
    {6, 2, 79},   {8, 1, 76},   {9, .5, 79}, {9.5, .5, 76}, {10, 2, 72},  {12, 1, 69},   {13, 1, 71},
    {14, 1, 72},  {15, 1, 76},
};

// Repeats a theme from range.from until range.to, cutting the last pass short. The start beat must
// fall on the first bar of the progression the theme was written over, or melody and chords no
// longer match: beat 80 is bar 20, and 20 % 4 = 0 picks the first chord of the main progression.
template <size_t N>
void playTheme(std::vector<Note>& out, const Tone (&theme)[N], double phraseBeats, Range range, float velocity,
               float transpose = 0.0f) {
  for (double phrase = range.from; phrase < range.to; phrase += phraseBeats) {
    for (const Tone& t : theme) {
      double beat = phrase + t.at;
      // Leaving the loop here relies on each theme table being sorted by start offset.
      if (beat >= range.to) break;
      // Notes sound for 92% of their written length, which leaves a small gap, and are cut at the
      // range's end. With the main theme over {240, 303}, the second pass starts at 272 and its
      // last note at 302, so 1.5 * 0.92 = 1.38 beats is clipped to 1.
      double length = std::fmin(t.length * 0.92, range.to - beat);
      out.push_back({beat, length, t.pitch + transpose, velocity, 0.1f});
    }
  }
}

}  // namespace

Arrangement::Arrangement() {
  // The write methods keep Part references while they add more parts, for example open while
  // shaker is added, so the vector must not reallocate. Sixteen parts are added in all; raise this
  // number before going past 24.
  parts.reserve(24);
  writeDrums();
  writeBass();
  writeChords();
  writeMelodies();
  writeEffects();
}

// Takes over the instrument and returns the new part for its notes to be filled in. The reference
// holds only as long as parts keeps its storage, which is what the reserve in the constructor is
// for.
Part& Arrangement::add(std::string name, std::unique_ptr<Instrument> instrument, float gain, float reverb,
                       float delay, float duck) {
  Part part;
  part.name = std::move(name);
  part.instrument = std::move(instrument);
  part.gain = gain;
  part.reverbSend = reverb;
  part.delaySend = delay;
  part.duck = duck;
  parts.push_back(std::move(part));
  return parts.back();
}

void Arrangement::writeDrums() {
  Part& kick = add("kick", std::make_unique<KickDrum>(), 0.7f, 0.0f, 0.0f, 0.0f);
  for (int b = 0; b < 390; ++b) {
    bool groove = inAny(b, {{48, 106}, {111, 219}, {240, 303}, {336, 376}});
    // Single hits mark the short scene changes inside the second breakdown.
    bool hit = b == 312 || b == 320 || b == 329;
    if (groove || hit) {
      // From beat 368 each hit is 0.04 softer than the one before, down to 0.72 on beat 375, the
      // last.
      float velocity = b >= 368 ? 1.0f - float(b - 368) * 0.04f : 1.0f;
      kick.notes.push_back({double(b), 0.5, 0, velocity, 0});
      // Recorded together with the note, so kickBeats is in ascending order and matches the kick
      // part one to one.
      kickBeats.push_back(b);
    }
  }

  Part& clap = add("clap", std::make_unique<ClapDrum>(), 0.85f, 0.3f, 0.0f, 0.0f);
  // Beats count from 0, so the odd ones are the second and fourth of a bar.
  for (int b = 0; b < 390; ++b) {
    if (b % 2 == 1 && inAny(b, {{48, 106}, {111, 219}, {240, 303}, {336, 368}}))
      clap.notes.push_back({double(b), 0.1, 0, 0.75f, -0.05f});
  }
  // The flashes: one accent per bar from beat 111; they fall on the bar's
  // fourth beat, on top of the ordinary clap there.
  for (int k = 0; k < 10; ++k) clap.notes.push_back({111.0 + 4 * k, 0.1, 0, 0.9f, 0.1f});

  Part& snare = add("snare", std::make_unique<SnareDrum>(), 0.75f, 0.2f, 0.0f, 0.0f);
  for (int b = 241; b < 303; b += 2) snare.notes.push_back({double(b), 0.1, 0, 0.45f, 0.05f});
  // f starts at 0 and stops short of 1, so the last hit stays below v1 and below 3 semitones: from
  // 46 to 48 in steps of 0.25 there are eight hits, the last with f = 0.875 and velocity about
  // 0.69. The 1e-9 keeps rounding in b from adding a hit on the end beat itself.
  auto roll = [&](double from, double to, double step, float v0, float v1) {
    for (double b = from; b < to - 1e-9; b += step) {
      float f = float((b - from) / (to - from));
      snare.notes.push_back({b, 0.1, f * 3.0f, v0 + (v1 - v0) * f, 0.0f});
    }
  };
  // This call and the next form one build: four eighths, then eight sixteenths that pick up the
  // velocity at 0.3.
  roll(44, 46, 0.5, 0.15f, 0.3f);
  roll(46, 48, 0.25, 0.3f, 0.75f);
  // Stops at 110, so the beat before the accent on 111 stays free of snare.
  roll(108, 110, 0.25, 0.2f, 0.8f);
  roll(193, 194, 0.25, 0.4f, 0.7f);
  roll(236, 238, 0.5, 0.15f, 0.35f);
  roll(238, 240, 0.25, 0.35f, 0.85f);
  roll(319, 320, 0.25, 0.3f, 0.6f);
  roll(327.5, 328, 0.25, 0.4f, 0.5f);
  roll(334, 336, 0.25, 0.2f, 0.7f);
  for (double b : {255.0, 271.0, 287.0}) roll(b, b + 1, 0.25, 0.3f, 0.6f);  // phrase turnarounds

  Part& toms = add("toms", std::make_unique<TomDrum>(), 0.7f, 0.15f, 0.0f, 0.0f);
  // Four sixteenths that fall in pitch, rise in velocity from 0.7 to 0.85 and cross from pan 0.4
  // to about -0.41. The last comes 0.75 beats after the start, so the run from 194 leads straight
  // into the crash on 195.
  auto tomRun = [&](double from) {
    const float pitches[4] = {52, 48, 45, 41};
    for (int i = 0; i < 4; ++i)
      toms.notes.push_back({from + 0.25 * i, 0.2, pitches[i], 0.7f + 0.05f * i, 0.4f - 0.27f * i});
  };
  tomRun(194);
  tomRun(311);
  tomRun(328);

  // Closed hats on the off-beats, open hats there in the fuller sections.
  Part& closed = add("closed hat", std::make_unique<HiHat>(0.022f), 0.4f, 0.0f, 0.0f, 0.0f);
  Part& open = add("open hat", std::make_unique<HiHat>(0.13f), 0.3f, 0.05f, 0.0f, 0.0f);
  Part& shaker = add("shaker", std::make_unique<HiHat>(0.012f), 0.28f, 0.0f, 0.0f, 0.0f);
  // The first matching branch wins, so open hats replace closed ones where the ranges overlap.
  // That leaves the second branch beats 48-67, 111-175, 336-351 and 368-371.
  for (int b = 0; b < 390; ++b) {
    double off = b + 0.5;
    if (inAny(b, {{68, 106}, {176, 219}, {240, 303}, {352, 368}}))
      open.notes.push_back({off, 0.1, 0, 0.8f, 0.15f});
    else if (inAny(b, {{48, 106}, {111, 219}, {240, 303}, {336, 372}}))
      closed.notes.push_back({off, 0.1, 0, 0.8f, 0.2f});
    else if (inAny(b, {{228, 236}}))
      closed.notes.push_back({off, 0.1, 0, 0.45f, 0.2f});
    if (inAny(b, {{68, 106}, {148, 219}, {240, 303}, {336, 368}})) {
      shaker.notes.push_back({b + 0.25, 0.05, 2, 0.6f, -0.3f});
      shaker.notes.push_back({b + 0.75, 0.05, 2, 0.45f, -0.3f});
      // The shaker skips the off-beat when an open hat was just written there. Checking back() is
      // enough because this loop appends open notes in time order; the empty test must come first,
      // as back() needs at least one element.
      if (open.notes.empty() || open.notes.back().beat != off) shaker.notes.push_back({off, 0.05, 2, 0.5f, -0.3f});
    }
  }

  Part& crash = add("crash", std::make_unique<CrashCymbal>(), 0.45f, 0.15f, 0.0f, 0.0f);
  for (double b : {48.0, 68.0, 176.0, 195.0, 240.0, 256.0, 272.0, 288.0, 312.0, 320.0, 329.0, 336.0, 352.0})
    crash.notes.push_back({b, 1, 0, 0.9f, 0});
  for (int k = 0; k < 10; ++k) crash.notes.push_back({111.0 + 4 * k, 1, 0, k == 0 ? 1.0f : 0.8f, 0});

  Part& impact = add("impact", std::make_unique<ImpactBoom>(), 0.85f, 0.25f, 0.0f, 0.0f);
  for (double b : {48.0, 111.0, 240.0, 336.0}) impact.notes.push_back({b, 1, 0, b == 336.0 ? 0.6f : 1.0f, 0});
}

void Arrangement::writeBass() {
  // Points are placed at song beats, with straight lines between them: beat 58 gives 350, halfway
  // from 280 to 420.
  Curve cutoff = {{48, 280},  {68, 420},  {106, 480}, {111, 520}, {176, 600}, {219, 260},
                  {240, 850}, {303, 260}, {336, 600}, {368, 600}, {376, 250}};
  Part& bass = add("bass", std::make_unique<BassSynth>(cutoff), 0.5f, 0.0f, 0.0f, 0.8f);
  // The octave argument is in semitones, 0 or 12. The root follows the bar in which the note
  // starts: beat 111.5 lies in bar 27, a G6 bar, so an offset of 12 gives 31 + 12 = 43.
  auto note = [&](double beat, double length, float octave, float velocity) {
    bass.notes.push_back({beat, length, Harmony::chordAt(barOf(beat)).root + octave, velocity, 0});
  };
  // The ranges below do not overlap, so a beat gets at most one pattern. Apart from the drop and
  // the held roots, notes start after the beat and leave the kick's onset clear.
  for (int b = 0; b < 390; ++b) {
    if (inAny(b, {{48, 68}})) {
      note(b + 0.5, 0.42, 0, 0.9f);
    } else if (inAny(b, {{68, 106}, {176, 219}, {336, 368}})) {
      note(b + 0.5, 0.4, 0, 0.9f);
      note(b + 0.75, 0.18, 12, 0.55f);
    } else if (inAny(b, {{111, 176}})) {
      note(b + 0.25, 0.2, 0, 0.8f);
      note(b + 0.5, 0.2, 12, 0.65f);
      note(b + 0.75, 0.2, 0, 0.8f);
    } else if (inAny(b, {{240, 303}})) {
      // The drive: every eighth, the octave on the off-beats of 2 and 4.
      note(b, 0.42, 0, 0.85f);
      note(b + 0.5, 0.42, b % 2 == 1 ? 12.0f : 0.0f, 0.9f);
    } else if (inAny(b, {{368, 376}})) {
      // Fades along with the kick, from 0.9 to 0.48 on beat 375.
      note(b + 0.5, 0.4, 0, 0.9f - 0.06f * float(b - 368));
    } else if (b % 4 == 0 && inAny(b, {{220, 236}, {304, 336}})) {
      note(b, 3.8, 0, 0.6f);  // held roots under the breakdowns
    }
  }
}

void Arrangement::writeChords() {
  Curve padCutoff = {{0, 600},    {40, 2000}, {48, 3000},  {106, 3400}, {110, 1200}, {111, 2800},
                     {219, 1600}, {236, 2400}, {240, 4200}, {303, 1400}, {336, 3400}, {368, 3400}, {390, 800}};
  Part& pad = add("pad", std::make_unique<PadSynth>(padCutoff), 0.95f, 0.4f, 0.0f, 0.5f);
  for (int bar = 0; bar < 98; ++bar) {
    double from = bar * 4.0, length = 4.0;
    if (bar == 27) length = 2.0;  // the break before beat 111 is silent
    if (bar == 97) length = 1.0;  // the fade has ended by beat 389
    float velocity = 0.6f;
    // In beats these are 0-47, 220-239 and 304-335, the stretches without a steady kick.
    if (bar < 12 || (bar >= 55 && bar < 60) || (bar >= 76 && bar < 84)) velocity = 1.0f;
    if (bar >= 92) velocity = 0.9f;
    pad.notes.push_back(chordNote(from, length, Harmony::chordAt(bar), velocity));
  }

  Curve arpCutoff = {{0, 300},    {44, 2400},  {48, 4000},  {52, 2200}, {106, 2600}, {110, 6000},
                     {111, 2200}, {219, 2400}, {236, 800},  {240, 3000}, {303, 500},  {334, 2800},
                     {336, 2400}, {368, 2400}, {390, 400}};
  Part& arp = add("arp", std::make_unique<PluckSynth>(arpCutoff, 0.16f), 0.85f, 0.2f, 0.35f, 0.3f);
  // One cycle lasts two beats. The way down ends on 1, so the 0 that opens the next cycle is not
  // struck twice in a row.
  const int upDown[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  const int wide[8] = {0, 2, 4, 5, 7, 5, 4, 2};  // indices past 4 are an octave up
  for (int step = 0; step < 390 * 4; ++step) {
    double beat = step * 0.25;
    const Chord& chord = Harmony::chordAt(barOf(beat));
    // Raises the chord by one octave, and by another for indices past 4: on the F chord, index 4
    // gives 69 + 12 = 81 and index 7 gives 60 + 24 = 84.
    auto tone = [&](int index) { return chord.notes[index % 5] + 12.0f * float(1 + index / 5); };
    float pan = step % 2 ? 0.35f : -0.35f;
    // Half the steps are skipped here, so the wide figure moves in eighths and fills one bar. It
    // follows the absolute step: beat 111 enters at entry 6, and entry 0 lands on the bar line at
    // 112.
    if (inAny(beat, {{111, 176}})) {
      if (step % 2 == 0) arp.notes.push_back({beat, 0.4, tone(wide[(step / 2) % 8]), 0.55f, pan});
    } else if (inAny(beat, {{0, 48}})) {
      float velocity = beat < 8 ? 0.2f + 0.5f * float(beat / 8.0) : 0.7f;
      arp.notes.push_back({beat, 0.2, tone(upDown[step % 8]), velocity, pan});
    } else if (inAny(beat, {{48, 106}, {176, 219}, {236, 390}})) {
      float velocity = inAny(beat, {{303, 336}}) ? 0.6f : 0.45f;
      arp.notes.push_back({beat, 0.2, tone(upDown[step % 8]), velocity, pan});
    }
  }

  // Off-beat chord stabs that pump against the kick in the drop.
  Part& stab = add("stab", std::make_unique<PluckSynth>(Curve{{240, 3500}, {303, 3500}}, 0.12f), 0.8f, 0.25f, 0.0f,
                   0.6f);
  for (int b = 240; b < 303; ++b) stab.notes.push_back(chordNote(b + 0.5, 0.3, Harmony::chordAt(barOf(b)), 0.45f));
  for (int b = 336; b < 368; ++b) stab.notes.push_back(chordNote(b + 0.5, 0.3, Harmony::chordAt(barOf(b)), 0.18f));
}

void Arrangement::writeMelodies() {
  Curve cutoff = {{80, 2200}, {106, 2600}, {144, 2400}, {176, 2600}, {219, 2600}, {240, 4200}, {303, 4200},
                  {336, 3000}, {368, 3000}};
  Part& lead = add("lead", std::make_unique<LeadSynth>(cutoff), 1.1f, 0.25f, 0.25f, 0.15f);
  // The range holds 26 of the theme's 32 beats, so tones from offset 26 on are left out.
  playTheme(lead.notes, ThemeMain, 32, {80, 106}, 0.8f);
  playTheme(lead.notes, ThemeSpace, 16, {144, 176}, 0.8f);
  playTheme(lead.notes, ThemeTerrain, 16, {176, 219}, 0.75f);
  playTheme(lead.notes, ThemeMain, 32, {240, 303}, 1.0f);
  playTheme(lead.notes, ThemeMain, 32, {336, 368}, 0.75f, -12.0f);

  // Bells: slow chord-tone figures for the snow breakdowns, and the theme
  // doubled high in the second half of the drop.
  Part& bells = add("bells", std::make_unique<BellSynth>(), 0.8f, 0.45f, 0.3f, 0.0f);
  const int figure[8] = {4, 2, 3, 1, 4, 0, 2, 3};
  // The figure spans two bars and is tied to the song beat: beat 219 takes entry 219 % 8 = 3,
  // which is tone 1 of Cmaj7, so it plays 59 + 12 = 71.
  for (int b = 219; b < 390; ++b) {
    if (!inAny(b, {{219, 236}, {304, 336}, {377, 388}})) continue;
    const Chord& chord = Harmony::chordAt(barOf(b));
    bells.notes.push_back({double(b), 0.9, chord.notes[figure[b % 8]] + 12.0f, 0.5f, b % 2 ? 0.5f : -0.5f});
  }
  // Enters with the lead's second pass (240 + 32 = 272) and shares its end beat, so both are cut
  // alike.
  playTheme(bells.notes, ThemeMain, 32, {272, 303}, 0.35f, 12.0f);
}

void Arrangement::writeEffects() {
  Part& riser = add("riser", std::make_unique<RiserSynth>(), 0.55f, 0.3f, 0.0f, 0.0f);
  // Start plus length is the beat each riser leads to, here 44 + 4 = 48. The next one ends at 110,
  // where the snare roll stops too.
  riser.notes.push_back({44, 4, 45, 1.0f, 0});
  riser.notes.push_back({106, 4, 45, 1.0f, 0});
  riser.notes.push_back({236, 4, 47, 1.0f, 0});
  riser.notes.push_back({332, 4, 45, 0.6f, 0});
  riser.notes.push_back({366, 2, 45, 0.3f, 0});
}
