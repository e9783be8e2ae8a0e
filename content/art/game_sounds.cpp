// The game's sounds, music and jingles, synthesised in code with the engine's sound kit.
// Sections:
//   taps, chimes and buttons   click, beep, star, coin, pick-up, pressure buttons, ride stop
//   hits                       crash, explosion
//   the engine and the tyres   engine loop, brake squeal, engine start
//   music and jingles          menu music (with its drums), level complete, level failed
//   the clip table             every clip's name and length, and the game's own sound names
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/art/game_art.h"
#include "engine/audio/synth.h"
#include "engine/platform/clip_synth.h"

namespace game {
namespace {

using engine::synth::AddNote;
using engine::synth::BandPass;
using engine::synth::Buf;
using engine::synth::kPi;
using engine::synth::kRate;
using engine::synth::kTau;
using engine::synth::LowPass;
using engine::synth::Noise;
using engine::synth::Note;
using engine::synth::Saw;
using engine::synth::Square;
using engine::synth::Tri;

// ---- taps, chimes and buttons ----

Buf Click() {
    // The length here is repeated as 0.07 in the table in RegisterGameSounds. The two are written
    // by hand for every clip, so change them together.
    Buf b(0.07f);
    Noise noise(11);
    LowPass lp;
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        const float n = noise();
        // Subtracting the low-passed noise from the noise leaves its upper part, which gives the
        // tap its edge without a dull thud.
        const float hp = n - lp(n, 1500);
        // The noise dies more than twice as fast as the 1900 Hz sine (260 against 110), so the ear
        // gets a tick first and then a very short pitch.
        b.s[i] =
            0.7f * std::sin(kTau * 1900 * t) * std::exp(-t * 110) + 0.45f * hp * std::exp(-t * 260);
    }
    b.Normalize(0.7f);
    b.Fade(0.001f, 0.01f);
    return b;
}

Buf Beep() {
    Buf b(0.22f);
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        // The second sine is exactly an octave up. There is no decay in the formula, so the tone
        // holds its level and only the fade below shapes its ends.
        b.s[i] = std::sin(kTau * 988 * t) + 0.25f * std::sin(kTau * 1976 * t);
    }
    b.Normalize(0.55f);
    b.Fade(0.005f, 0.05f);
    return b;
}

// The parking sensors: a pip and a steady tone at the same pitch. The tone's length holds a
// whole number of cycles of both partials, so that it loops without a click.
constexpr float kSensorPitch = 1860;
// Shared by SensorBeep and SensorTone, so that a change of timbre reaches both and they stay at
// one pitch.
float SensorWave(float t) {
    return std::sin(kTau * kSensorPitch * t) + 0.2f * std::sin(kTau * 2 * kSensorPitch * t);
}

Buf SensorBeep() {
    Buf b(0.07f);
    for (std::size_t i = 0; i < b.N(); ++i)
        b.s[i] = SensorWave(Buf::T(i));
    b.Normalize(0.5f);
    b.Fade(0.004f, 0.02f);
    return b;
}

Buf SensorTone() {
    Buf b(0.5f);  // 930 cycles of the pitch
    for (std::size_t i = 0; i < b.N(); ++i)
        b.s[i] = SensorWave(Buf::T(i));
    // Fade is left out on purpose: this clip loops, and fading its ends would put a dip at each
    // join. If the pitch or the length changes, their product must stay whole, as in 1860 * 0.5 =
    // 930.
    b.Normalize(0.42f);
    return b;
}

// The waveform that Star and LevelComplete hand to AddNote; phase counts cycles, not radians. The
// upper partials sit at 2.76 and 5.4 times the pitch, which are not whole multiples, so the strike
// sounds metallic. They decay quickly and leave a nearly pure sine: by t = 0.1 the first has
// dropped from 0.35 to about 0.14.
float Bell(float phase, float t) {
    return std::sin(kTau * phase) + 0.35f * std::sin(kTau * phase * 2.76f) * std::exp(-t * 9) +
           0.15f * std::sin(kTau * phase * 5.4f) * std::exp(-t * 16);
}

Buf Star() {
    Buf b(0.8f);
    const int notes[] = {84, 88, 91, 96};
    // Each note starts 0.065 s after the one before and is shortened by the same amount, so all
    // four end together at 0.8 s. The last one starts at 0.195 s and lasts 0.605 s.
    for (int k = 0; k < 4; ++k)
        AddNote(b, 0.065f * static_cast<float>(k), 0.8f - 0.065f * static_cast<float>(k),
                Note(notes[k]), 1.0f, 0.004f, 5.5f, Bell);
    // A thin shimmer on top.
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        // The bracket swings between 0 and 1, 23 times a second, so the high sine flickers instead
        // of whistling steadily. It is added with += to keep the notes already in the buffer.
        b.s[i] += 0.08f * std::sin(kTau * 4186 * t) * (0.5f + 0.5f * std::sin(kTau * 23 * t)) *
                  std::exp(-t * 4);
    }
    b.Normalize(0.6f);
    b.Fade(0.002f, 0.05f);
    return b;
}

Buf Coin() {
    Buf b(0.5f);
    // The lambda gives Square the (phase, time) form that the other AddNote waveforms have; the
    // time is not used.
    auto sq = [](float phase, float) { return Square(phase, 7); };
    AddNote(b, 0, 0.085f, Note(83), 0.8f, 0.002f, 4, sq);
    // Starts 10 ms before the first note ends, so there is no gap between the two, and ends at
    // 0.495 s, just inside the buffer.
    AddNote(b, 0.075f, 0.42f, Note(88), 0.8f, 0.002f, 6.5f, sq);
    b.Normalize(0.5f);
    b.Fade(0.001f, 0.04f);
    return b;
}

Buf PickUp() {
    Buf b(0.32f);
    float phase = 0;
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        // The exponent runs from 0 to 1 over the clip, so the pitch climbs from 520 Hz to 520 *
        // 3.2 = 1664 Hz by equal musical steps in equal times. The 0.32 must follow the buffer's
        // length.
        const float f = 520 * std::pow(3.2f, t / 0.32f);
        // The phase is summed sample by sample because the pitch moves. Computing it as f * t
        // would also count the change of f over all the time gone by, and the sweep would
        // overshoot.
        phase += f / kRate;
        const float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 6);
        b.s[i] = env * (std::sin(kTau * phase) + 0.3f * std::sin(kTau * 2 * phase));
    }
    b.Normalize(0.55f);
    b.Fade(0.001f, 0.03f);
    return b;
}

// One routine serves both directions: pressing slides the pitch down from 320 to 150 Hz, releasing
// slides it up from 160 to 380 Hz. The brief noise burst at the start is the contact.
Buf ButtonMove(bool down) {
    Buf b(0.2f);
    float phase = 0;
    Noise noise(down ? 5 : 6);
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        const float k = t / 0.2f;
        const float f = down ? 320 - 170 * k : 160 + 220 * k;
        phase += f / kRate;
        b.s[i] = Tri(phase) * std::exp(-t * 18) + 0.25f * noise() * std::exp(-t * 120);
    }
    b.Normalize(0.6f);
    b.Fade(0.001f, 0.03f);
    return b;
}

// A short, soft tock for a ride's slider lowered: a low sine that drops a little in pitch and is
// gone in a few hundredths of a second, with no noise in it, so that a slider dragged down (a
// tock every frame) hums softly rather than clicks.
Buf RideStop() {
    Buf b(0.05f);
    float phase = 0;
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        phase += (360 - 900 * t) / kRate;
        b.s[i] = std::sin(kTau * phase) * std::exp(-t * 110);
    }
    b.Fade(0.004f, 0.02f);
    b.Normalize(0.4f);
    return b;
}

// ---- hits ----

Buf Crash() {
    Buf b(0.95f);
    Noise noise(7);
    LowPass lp;
    LowPass lp2;
    float thump = 0;
    const float metal[] = {523, 1187, 1733, 2411, 3170};
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        // The noise starts bright and dulls as it fades: the cutoff is 4000 Hz at the start, about
        // 2190 Hz after 0.1 s, and then approaches 400 Hz.
        const float cutoff = 400 + 3600 * std::exp(-t * 7);
        const float n = lp2(lp(noise(), cutoff), cutoff * 1.5f);
        // A running phase in cycles for the low thud, whose pitch falls from 150 Hz towards 60 Hz.
        thump += (60 + 90 * std::exp(-t * 30)) / kRate;
        // Five ringing partials with no common pitch. Higher ones die sooner (decay rates 6, 9,
        // 12, 15 and 18), and the offset of k radians keeps them from all starting at zero
        // together.
        float m = 0;
        for (int k = 0; k < 5; ++k)
            m += std::sin(kTau * metal[k] * t + static_cast<float>(k)) *
                 std::exp(-t * (6 + 3 * static_cast<float>(k)));
        b.s[i] = 1.4f * n * std::exp(-t * 5) + 0.9f * std::sin(kTau * thump) * std::exp(-t * 10) +
                 0.12f * m;
    }
    b.Normalize(0.85f);
    b.Fade(0.001f, 0.1f);
    return b;
}

Buf Explosion() {
    Buf b(1.7f);
    Noise noise(9);
    LowPass lp;
    LowPass lp2;
    Noise crackle(13);
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        const float cutoff = 150 + 2600 * std::exp(-t * 4);
        const float n = lp2(lp(noise(), cutoff), cutoff);
        // Two low sines, 44 and 31 Hz, that beat against each other. They decay more slowly than
        // the noise, so they carry the tail.
        const float rumble =
            (std::sin(kTau * 44 * t) + 0.7f * std::sin(kTau * 31 * t)) * std::exp(-t * 1.8f);
        // The first draw only decides whether this sample gets a spike; a second draw sets its
        // size. The crackle has its own generator, so these irregular extra draws do not shift the
        // noise of the main blast.
        const float c = crackle() > 0.985f ? crackle() * std::exp(-t * 3) : 0;
        const float env = std::min(1.0f, t / 0.006f) * std::exp(-t * 2.2f);
        b.s[i] = 1.8f * n * env + 0.7f * rumble + 0.5f * c;
    }
    b.Normalize(0.9f);
    b.Fade(0.001f, 0.2f);
    return b;
}

// ---- the engine and the tyres ----

// The engine's sound at a given firing rate: harmonics of the firing frequency with a body
// resonance, and a little rumble. `fire` must be a whole number of hertz for a seamless loop.
float EngineTone(float t, float fire) {
    float v = 0;
    for (int k = 1; k <= 24; ++k) {
        const float fk = fire * static_cast<float>(k);
        // Two bell-shaped boosts, centred on 180 and 520 Hz, stay put whatever the firing rate. At
        // 32 Hz the sixth harmonic, 192 Hz, gets a gain of about 2.6, while the first gets about
        // 1.1.
        const float formant = 1.0f + 1.6f * std::exp(-std::pow((fk - 180) / 90, 2.0f)) +
                              0.8f * std::exp(-std::pow((fk - 520) / 160, 2.0f));
        // The k * k phase offset scatters the harmonics. Without it all 24 sines would rise from
        // zero together and add up to a sharp pulse in each cycle.
        v += formant / std::pow(static_cast<float>(k), 0.9f) *
             std::sin(kTau * fk * t + static_cast<float>(k * k) * 0.7f);
    }
    return v;
}

Buf EngineLoop() {
    Buf b(1.0f);  // every component has a whole number of cycles in one second
    Noise noise(3);
    std::vector<float> rumble(b.N());
    for (float& r : rumble)
        r = noise();
    LowPass lp;
    // Filter two laps of the periodic noise and keep the second: the loop joins seamlessly.
    for (std::size_t i = 0; i < 2 * b.N(); ++i) {
        // The first lap only reads, so the raw noise is still there for the second. In the second
        // lap each sample is read before its own slot is overwritten. By then the filter carries
        // the state left by the end of the noise, which is what the first sample must follow when
        // the clip repeats.
        const float v = lp(rumble[i % b.N()], 260);
        if (i >= b.N()) rumble[i - b.N()] = v;
    }
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        const float wobble = 1 + 0.12f * std::sin(kTau * 3 * t);  // uneven firing
        // The 32 Hz firing rate and the 3 Hz wobble both fit the one-second buffer a whole number
        // of times; keep them whole when tuning. No fade follows, since it would be heard at each
        // repeat.
        b.s[i] = EngineTone(t, 32) * wobble + 2.5f * rumble[i];
    }
    b.Normalize(0.6f);
    return b;
}

Buf Brake() {
    Buf b(0.9f);
    Noise noise(17);
    BandPass bp;
    float phase = 0;
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        // The squeal's pitch wavers between 2260 and 2340 Hz seven times a second.
        phase += (2300 + 40 * std::sin(kTau * 7 * t)) / kRate;
        // Rises over 40 ms, holds, then falls in a straight line from 0.7 s to zero at 0.9 s, the
        // end of the buffer.
        const float env = std::min(1.0f, t / 0.04f) * (t > 0.7f ? (0.9f - t) / 0.2f : 1.0f);
        b.s[i] = env * (0.5f * std::sin(kTau * phase) + 0.2f * std::sin(kTau * 2 * phase) +
                        1.5f * bp(noise(), 3200, 4));
    }
    b.Normalize(0.5f);
    b.Fade(0.002f, 0.02f);
    return b;
}

Buf EngineStart() {
    Buf b(1.5f);
    Noise noise(23);
    // The starter: eleven cranks a second with a whining motor under them.
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        if (t < 0.75f) {
            // The position within the current crank, from 0 up to 1. At t = 0.1 it is 1.1 less the
            // whole crank, so 0.1. Each return to 0 restarts the decay in the next line and makes
            // a new thump.
            const float crank = std::fmod(t * 11, 1.0f);
            const float hit = std::exp(-crank * 9) * std::sin(kTau * 85 * t);
            b.s[i] += 0.9f * hit + 0.12f * std::sin(kTau * 410 * t) + 0.08f * noise() * hit;
        }
    }
    // The engine catches and revs before settling at idle.
    float phase = 0;
    for (std::size_t i = 0; i < b.N(); ++i) {
        const float t = Buf::T(i);
        // The engine begins 50 ms before the starter stops and fades in over the same 50 ms, so
        // the two overlap without a hole.
        if (t < 0.7f) continue;
        const float u = t - 0.7f;
        // The rate at which time runs for the engine: 1 is idle. It peaks near 1.6 about a quarter
        // of a second in, which lifts the 32 Hz firing rate to roughly 52 Hz, and is back at 1
        // from u = 0.5, the same pitch as EngineLoop.
        const float rev = 1 + 0.9f * std::sin(std::min(u / 0.5f, 1.0f) * kPi) * std::exp(-u * 1.5f);
        phase += rev / kRate;
        const float env = std::min(1.0f, u / 0.05f);
        // Here phase is stretched time in seconds, not cycles, and is passed as EngineTone's time.
        // Changing the fire argument instead would make the phase jump as the rate moved.
        b.s[i] += 0.09f * env * EngineTone(phase, 32);
    }
    b.Normalize(0.7f);
    b.Fade(0.002f, 0.15f);
    return b;
}

// ---- music and jingles ----

void Kick(Buf& b, float at) {
    // A drum from a falling sine: the pitch drops from 160 Hz towards 50 Hz within a few
    // hundredths of a second. It is added to the buffer, so it can land on top of notes.
    float phase = 0;
    const auto i0 = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.25f * kRate); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += (50 + 110 * std::exp(-t * 35)) / kRate;
        b.Add(i0 + i, 0.9f * std::sin(kTau * phase) * std::exp(-t * 14), true);
    }
}

// The caller owns the noise and passes it by reference, so each hit carries on from the last one's
// draws rather than repeating the same samples. The filter is new for every hit.
void Snare(Buf& b, float at, Noise& noise) {
    const auto i0 = static_cast<std::size_t>(at * kRate);
    LowPass lp;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.2f * kRate); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise();
        b.Add(i0 + i,
              0.35f * (n - lp(n, 900)) * std::exp(-t * 20) +
                  0.3f * std::sin(kTau * 190 * t) * std::exp(-t * 30),
              true);
    }
}

// Works like Snare but without a tone, with a higher cutoff and a much quicker decay. The level is
// a parameter so that the music can accent the beat.
void Hat(Buf& b, float at, Noise& noise, float amp) {
    const auto i0 = static_cast<std::size_t>(at * kRate);
    LowPass lp;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.05f * kRate); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise();
        b.Add(i0 + i, amp * (n - lp(n, 6000)) * std::exp(-t * 90), true);
    }
}

// Sixteen seconds at 120 beats a minute: eight bars over C, G, A minor and F, twice, with bass,
// marimba chords, a whistled tune and light drums.
Buf MenuMusic() {
    Buf b(16.0f);
    const float beat = 0.5f;
    const int roots[] = {48, 43, 45, 41};  // C3 G2 A2 F2
    // The chords are inverted to keep each voice close to its last note: from C to G the voices go
    // 60 to 59, 64 to 62, and 67 stays.
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    auto marimba = [](float phase, float t) {
        return std::sin(kTau * phase) + 0.25f * std::sin(kTau * phase * 4) * std::exp(-t * 20);
    };
    auto bass = [](float phase, float) {
        return 0.7f * Tri(phase) + 0.3f * std::sin(kTau * phase);
    };
    auto lead = [](float phase, float t) {
        // The vibrato grows to its full depth over the first quarter of a second and bends only
        // the square part; the sine below keeps the plain phase.
        const float vib = 0.004f * std::sin(kTau * 5.5f * t) * std::min(1.0f, t * 4);
        return Square(phase * (1 + vib), 5) * 0.6f + 0.4f * std::sin(kTau * phase);
    };
    for (int bar = 0; bar < 8; ++bar) {
        const float t0 = static_cast<float>(bar) * 4 * beat;
        // The four chords repeat, so bars 0 and 4 both use C, where the bass plays 48, 48, 55, 60.
        const int c = bar % 4;
        // Bass: root, root, fifth, octave on the beats, with a pickup.
        const int bassNotes[] = {roots[c], roots[c], roots[c] + 7, roots[c] + 12};
        for (int k = 0; k < 4; ++k)
            AddNote(b, t0 + static_cast<float>(k) * beat, beat * 0.9f, Note(bassNotes[k]), 0.5f,
                    0.005f, 3, bass, true);
        // Chords on the off-beats.
        for (int k = 0; k < 4; ++k)
            for (int n = 0; n < 3; ++n)
                AddNote(b, t0 + (static_cast<float>(k) + 0.5f) * beat, beat * 0.8f,
                        Note(chords[c][n]), 0.16f, 0.003f, 7, marimba, true);
    }
    // The tune: (beat offset, midi note, beats).
    struct N {
        float at;
        int note;
        float len;
    };
    const N tune[] = {
        {0, 72, 1},        {1, 76, 0.5f}, {1.5f, 79, 0.5f}, {2, 81, 1},
        {3, 79, 1},        {4, 74, 1.5f}, {5.5f, 76, 0.5f}, {6, 79, 2},
        {8, 76, 1},        {9, 72, 0.5f}, {9.5f, 74, 0.5f}, {10, 76, 1},
        {11, 79, 1},       {12, 77, 1},   {13, 76, 0.5f},   {13.5f, 74, 0.5f},
        {14, 72, 2},       {16, 72, 1},   {17, 76, 0.5f},   {17.5f, 79, 0.5f},
        {18, 84, 1},       {19, 81, 1},   {20, 79, 1.5f},   {21.5f, 81, 0.5f},
        {22, 79, 2},       {24, 77, 1},   {25, 76, 0.5f},   {25.5f, 74, 0.5f},
        {26, 76, 1},       {27, 79, 1},   {28, 74, 1},      {29, 76, 0.5f},
        {29.5f, 74, 0.5f}, {30, 72, 2},
    };
    // Offsets and lengths are in beats and become seconds here. The 0.95 leaves a small gap: the
    // 72 at beat 14 ends at 7.95 s, so the 72 at beat 16 is heard as a new note at 8 s.
    for (const N& n : tune)
        AddNote(b, n.at * beat, n.len * beat * 0.95f, Note(n.note), 0.22f, 0.01f, 1.2f, lead, true);
    Noise noise(29);
    // The 32 beats fill the 16 s exactly. Kick takes the even beats and Snare the odd ones, with a
    // louder hat on the beat and a softer one halfway to the next.
    for (int k = 0; k < 32; ++k) {
        const float t = static_cast<float>(k) * beat;
        if (k % 2 == 0) Kick(b, t);
        if (k % 2 == 1) Snare(b, t, noise);
        Hat(b, t, noise, 0.12f);
        Hat(b, t + beat / 2, noise, 0.08f);
    }
    b.Normalize(0.55f);
    return b;
}

Buf LevelComplete() {
    Buf b(2.6f);
    auto brass = [](float phase, float t) {
        // The tone dulls as it is held: the value falls from 14 towards 4 and is cut to a whole
        // number for Saw, for example 8 at t = 0.3.
        const float bright = 4 + 10 * std::exp(-t * 3);
        return Saw(phase, static_cast<int>(bright));
    };
    const int run[] = {67, 72, 76, 79};
    // The last note of the run ends at 0.49 s, just after the chord enters at 0.48 s, so the run
    // leads into it unbroken.
    for (int k = 0; k < 4; ++k)
        AddNote(b, 0.11f * static_cast<float>(k), 0.16f, Note(run[k]), 0.5f, 0.008f, 3, brass);
    for (int n : {72, 76, 79, 84})
        AddNote(b, 0.48f, 2.1f, Note(n), 0.32f, 0.02f, 1.3f, brass);
    for (int n : {84, 88, 91})
        AddNote(b, 0.48f, 2.0f, Note(n), 0.12f, 0.004f, 2.5f, Bell);
    // The drums are mixed in before Normalize, so that the level is set for the whole sum. Their
    // order does not matter, as both only add.
    Kick(b, 0.48f);
    Kick(b, 0.0f);
    b.Normalize(0.7f);
    b.Fade(0.002f, 0.3f);
    return b;
}

Buf LevelFailed() {
    Buf b(2.3f);
    const int notes[] = {67, 66, 65, 64};
    const float starts[] = {0, 0.38f, 0.76f, 1.14f};
    const float lengths[] = {0.34f, 0.34f, 0.34f, 1.15f};
    // Four notes, each a semitone lower. The first three last 0.34 s of a 0.38 s step, leaving 40
    // ms of silence; the last ends at 2.29 s, inside the buffer. The filter and phase start afresh
    // for each.
    for (int k = 0; k < 4; ++k) {
        const auto i0 = static_cast<std::size_t>(starts[k] * kRate);
        const auto n = static_cast<std::size_t>(lengths[k] * kRate);
        LowPass lp;
        float phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Only the last, long note wavers, by up to 1.2 percent, and the wavering takes half a
            // second to build.
            const float vib =
                k == 3 ? 1 + 0.012f * std::sin(kTau * 6 * t) * std::min(1.0f, t * 2) : 1.0f;
            phase += Note(notes[k]) * vib / kRate;
            // The filter opens from 500 to 1900 Hz at the middle of the note and closes again,
            // which gives each note its "wah".
            const float wah = 500 + 1400 * std::sin(std::min(t / lengths[k], 1.0f) * kPi);
            float env = std::min(1.0f, t / 0.03f);
            // A straight ramp to zero over the last 60 ms, so that the note does not stop with a
            // click.
            if (t > lengths[k] - 0.06f) env *= (lengths[k] - t) / 0.06f;
            b.Add(i0 + i, env * lp(Saw(phase, 12), wah));
        }
    }
    b.Normalize(0.6f);
    b.Fade(0.002f, 0.1f);
    return b;
}

// ---- the clip table ----

Buf ButtonIn() {
    // The table's functions take no arguments, so the direction is fixed in this wrapper and in
    // ButtonOut.
    return ButtonMove(true);
}
Buf ButtonOut() {
    return ButtonMove(false);
}

}  // namespace

void RegisterGameSounds() {
    engine::SetSynthClips(
        {
            {clips::kClick, 0.07f, Click},
            {clips::kBeep, 0.22f, Beep},
            {clips::kStar, 0.8f, Star},
            {clips::kCoin, 0.5f, Coin},
            {clips::kPickUp, 0.32f, PickUp},
            {clips::kButtonIn, 0.2f, ButtonIn},
            {clips::kButtonOut, 0.2f, ButtonOut},
            {clips::kCrash, 0.95f, Crash},
            {clips::kExplosion, 1.7f, Explosion},
            {clips::kEngineLoop, 1.0f, EngineLoop},
            {clips::kBrake, 0.9f, Brake},
            {clips::kEngineStart, 1.5f, EngineStart},
            {clips::kMenuMusic, 16.0f, MenuMusic},
            {clips::kLevelComplete, 2.6f, LevelComplete},
            {clips::kLevelFailed, 2.3f, LevelFailed},
            {clips::kSensorBeep, 0.07f, SensorBeep},
            {clips::kSensorTone, 0.5f, SensorTone},
            {clips::kRideStop, 0.05f, RideStop},
        },
        {
            // The game's own sound names (its sound resources and level sounds).
            {"ButtonClick", clips::kClick},
            {"BeapSound", clips::kBeep},
            {"StarSound", clips::kStar},
            {"CoinSound", clips::kCoin},
            {"PickUp", clips::kPickUp},
            {"ButtonIn", clips::kButtonIn},
            {"ButtonOut", clips::kButtonOut},
            {"Crash", clips::kCrash},
            {"ExplodeSound", clips::kExplosion},
            {"EngineStart", clips::kEngineStart},
            {"MenuMusic", clips::kMenuMusic},
            {"LevelCompleteJingle", clips::kLevelComplete},
            {"LevelFailedJingle", clips::kLevelFailed},
        });
}

}  // namespace game
