/*
 * Synthesizes the game's sounds and music in code. Each maker opens a Clip of fixed length, mixes
 * tones and filtered noise into it and calls finish, which fades the ends, scales the mix and
 * turns it into 16-bit samples. registerSounds runs all the makers, either at once for lengths
 * alone or later on a worker with a cache behind it. The lookups at the end turn numbers into clip
 * names, so the name tables and the names given to finish must agree.
 */
#include "content/sounds/sounds.h"

#include "platform/math.h"
#include "platform/pictureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content::sounds {

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2 * platform::kPi;
// A ceiling on the peak a maker may ask for in finish; the loudest asked for here is boom's 0.8.
constexpr float kMaxPeak = 0.85f;  // about -1.4 dBFS
// At 44100 frames a second these come to 88 and 352 frames.
constexpr float kFadeIn = 0.002f, kFadeOut = 0.008f;

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// Our own noise source, seeded per clip: sounds are the same every start, and the game's random
// generator stays untouched for replays.
class Noise {
public:
    // A xorshift generator whose state is zero gives zero for ever, so the lowest bit is forced
    // on: seed 40 starts as 41.
    explicit Noise(std::uint32_t seed) : m_state(seed | 1u) {}
    // One xorshift step, then the 32-bit state is divided by 2^31 and lowered by 1 to give a value
    // from -1 to 1. Each call moves the state on, so adding or reordering draws in a maker changes
    // all the noise after them.
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(m_state) / 2147483648.0f - 1.0f;
    }
    // Draws from the same stream as next(): a raw 0 lands in the middle, so uniform(250, 600)
    // gives 425.
    float uniform(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

private:
    std::uint32_t m_state;
};

// Times are in seconds. The makers fill this with designated initialisers, which C++ requires in
// the order of declaration, so moving a field breaks them.
struct Tone {
    float start = 0, length = 0.2f;
    float freq = 440, endFreq = 0;  // 0: no sweep
    float amp = 0.5f;
    float attack = 0.005f, decay = 0;  // decay: time constant of the fall, 0 holds to the end
    Wave wave = Wave::Sine;
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
};

struct NoiseBurst {
    float start = 0, length = 0.2f, amp = 0.5f;
    float attack = 0.005f, decay = 0;
    float centre = 2000, endCentre = 0;  // band-pass centre in Hz, swept when endCentre is set
    float resonance = 0.7f;               // damping of the filter: lower rings more
};

// Whether a clip is made with its samples, or as its length alone for a game with no sound
// device: what the silent output needs to tell how long a clip plays.
enum class Make { Samples, LengthOnly };

// A mixing buffer of fixed length: construct it, add voices in any number, then call finish. An
// empty m_samples is also the sign of a clip made for its length alone; add and finish both test
// it, and the length then survives only in m_frames.
class Clip {
public:
    Clip(Make make, float seconds)
        : m_frames(std::size_t(seconds * kRate)), m_samples(make == Make::Samples ? m_frames : 0, 0.0f) {}

    // Voices are summed, so overlapping ones may pass 1 without harm; finish scales the result.
    // Whatever runs past the end of the clip is cut off by the loop's second condition.
    void add(const Tone& t) {
        if (m_samples.empty()) return;
        int first = int(t.start * kRate);
        int count = int(t.length * kRate);
        // Sweeps and decays step by a constant factor per sample: exponential without a pow or
        // exp per sample, which keeps synthesizing every clip at start cheap.
        double pitch = t.freq;
        // The factor that, applied count times, carries freq to endFreq. The glide is even in
        // musical pitch and not in Hz: the click's 1900 to 1100 passes about 1446 halfway, not
        // 1500.
        double sweep = t.endFreq > 0 ? std::pow(double(t.endFreq) / t.freq, 1.0 / count) : 1.0;
        // After decay seconds the level has dropped to 1/e, about 37 percent; a decay of 0.03 gets
        // there in 0.03 s.
        double fall = t.decay > 0 ? std::exp(-1.0 / (double(t.decay) * kRate)) : 1.0;
        double level = 1.0;
        float phase = 0;
        for (int i = 0; i < count && first + i < int(m_samples.size()); ++i) {
            float time = float(i) / kRate;
            float f = float(pitch);
            // Vibrato bends only this sample's f; applied to pitch it would pile up from sample to
            // sample.
            if (t.vibratoDepth > 0) f *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time);
            // Phase is counted in turns and built up step by step, so the wave stays continuous
            // while its pitch changes. Taking it as f times time would make it jump during a
            // sweep. The floor keeps it from 0 up to 1, the range wave() works with.
            phase += f / kRate;
            phase -= std::floor(phase);
            float env = float(level) * shape(time, t.length, t.attack);
            m_samples[std::size_t(first + i)] += t.amp * env * wave(t.wave, phase, time, t.decay);
            pitch *= sweep;
            level *= fall;
        }
    }

    // White noise through a filter whose band-pass output is what gets mixed in. The caller passes
    // the Noise, so the bursts of one clip continue a single stream and don't repeat each other.
    void add(const NoiseBurst& n, Noise& noise) {
        if (m_samples.empty()) return;
        int first = int(n.start * kRate);
        int count = int(n.length * kRate);
        float low = 0, band = 0;
        // Swept by a constant factor like a tone's pitch. The cap of 7000 Hz in the loop keeps the
        // filter's tuning just below 1 (2 pi * 7000 / 44100 is about 0.997), as this kind of
        // filter grows unstable when tuned too high.
        double centre = n.centre;
        double sweep = n.endCentre > 0 ? std::pow(double(n.endCentre) / n.centre, 1.0 / count) : 1.0;
        double fall = n.decay > 0 ? std::exp(-1.0 / (double(n.decay) * kRate)) : 1.0;
        double level = 1.0;
        for (int i = 0; i < count && first + i < int(m_samples.size()); ++i) {
            float time = float(i) / kRate;
            // The state-variable filter's tuning; near-linear in the centre at these frequencies.
            float f = 2 * platform::kPi * std::min(float(centre), 7000.0f) / kRate;
            // What is left of the input after the low part and the damped band are taken away. The
            // three steps must stay in this order, since band uses the new high and low uses the
            // new band.
            float high = noise.next() - low - n.resonance * band;
            band += f * high;
            low += f * band;
            m_samples[std::size_t(first + i)] += n.amp * float(level) * shape(time, n.length, n.attack) * band;
            centre *= sweep;
            level *= fall;
        }
    }

    // Turns the mix into a clip. Amplitudes inside a maker only set the balance between its
    // voices; the loudness of the result comes from peak alone.
    platform::SoundClip finish(std::string name, float peak) {
        if (m_samples.empty()) {
            platform::SoundClip clip;
            clip.name = std::move(name);
            clip.sampleRate = kRate;
            // The length still goes along: the half-second alert reports 22050 frames and carries
            // no samples.
            clip.silentFrames = m_frames;
            return clip;
        }
        // The fades come before the loudest sample is sought, so the gain is measured on what will
        // be heard. Taking the minimum with n keeps a clip shorter than a fade within its buffer.
        int in = int(kFadeIn * kRate), out = int(kFadeOut * kRate);
        int n = int(m_samples.size());
        for (int i = 0; i < std::min(in, n); ++i) m_samples[std::size_t(i)] *= float(i) / float(in);
        for (int i = 0; i < std::min(out, n); ++i) m_samples[std::size_t(n - 1 - i)] *= float(i) / float(out);
        // Starts just above zero so that an all-silent mix doesn't divide by zero.
        float loudest = 1e-9f;
        for (float s : m_samples) loudest = std::max(loudest, std::abs(s));
        // A mix that reaches 1.5 with a peak of 0.6 gets a gain of 0.4.
        float gain = std::min(peak, kMaxPeak) / loudest;
        platform::SoundClip clip;
        clip.name = std::move(name);
        clip.sampleRate = kRate;
        clip.samples.reserve(m_samples.size());
        // The clamp keeps rounding from pushing a value outside the 16-bit range; a sample at 0.6
        // is stored as 19660.
        for (float s : m_samples) clip.samples.push_back(std::int16_t(std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767.0f)));
        return clip;
    }

private:
    // The attack ramp and the short release every voice ends with; the decay is stepped apart.
    static float shape(float time, float length, float attack) {
        // An attack of 0 means full level from the first sample and would otherwise divide by
        // zero.
        float env = attack > 0 ? std::min(1.0f, time / attack) : 1.0f;
        float tail = length - time;
        // The release takes the last 10 ms whatever the length, so the click's 15 ms noise burst
        // is already falling after 5 ms.
        if (tail < 0.01f) env *= std::max(0.0f, tail / 0.01f);  // each voice ends at rest
        return env;
    }

    static float wave(Wave w, float phase, float time, float decay) {
        switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5 and back. It starts at its lowest
        // point, so the attack ramp is what keeps a triangle voice from starting with a jump.
        case Wave::Triangle: return 1 - 4 * std::abs(phase - 0.5f);
        case Wave::Square: {
            // A few odd harmonics: round enough not to buzz harshly, no aliasing at our pitches.
            float s = 0;
            for (int k = 1; k <= 9; k += 2) s += std::sin(kTwoPi * phase * float(k)) / float(k);
            return s * 0.9f;
        }
        case Wave::Saw: {
            float s = 0;
            // Every harmonic up to the eighth, each weaker by its number, where the square takes
            // only the odd ones. The factor below brings the sum back down.
            for (int k = 1; k <= 8; ++k) s += std::sin(kTwoPi * phase * float(k)) / float(k);
            return s * 0.6f;
        }
        case Wave::Bell: {
            // Inharmonic partials that die faster than the fundamental: the shimmer of a bell.
            float fade = decay > 0 ? std::exp(-time / (decay * 0.35f)) : 1.0f;
            return std::sin(kTwoPi * phase) + 0.35f * fade * std::sin(kTwoPi * phase * 2.76f) +
                   0.18f * fade * std::sin(kTwoPi * phase * 5.4f);
        }
        }
        // Reached only by a value outside the enum.
        return 0;
    }

    // Must stay declared before m_samples: members are initialised in that order, and the
    // constructor sizes the samples from this.
    std::size_t m_frames;
    std::vector<float> m_samples;
};

// Equal temperament, where 12 steps double the frequency: note(3) is C5 at about 523 Hz and
// note(-12) is 220 Hz.
float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f); }

// --- the clips --------------------------------------------------------------------------------

platform::SoundClip click(Make make) {
    Clip c(make, 0.05f);
    // The quick fall in pitch gives the click its body; the much shorter noise burst on top gives
    // it an edge.
    c.add(Tone{.length = 0.04f, .freq = 1900, .endFreq = 1100, .amp = 0.6f, .attack = 0.001f, .decay = 0.008f});
    Noise n(11);
    c.add(NoiseBurst{.length = 0.015f, .amp = 0.3f, .attack = 0.0005f, .decay = 0.003f, .centre = 5000}, n);
    return c.finish("click", 0.6f);
}

platform::SoundClip combo(Make make, int level) {
    // A rising pentatonic pair of bell notes: each combo a step brighter than the last.
    static constexpr int kSteps[] = {3, 7, 10, 12, 15, 19};  // from A4: C5 E5 G5 A5 C6 E6
    // The level is used as an index unchecked, so it must stay below the six steps listed. The
    // second bell is 7 semitones, a fifth, higher: level 0 plays C5 and then G5, and is named
    // "combo1".
    int root = kSteps[level];
    Clip c(make, 0.45f);
    c.add(Tone{.length = 0.3f, .freq = note(root), .amp = 0.45f, .attack = 0.003f, .decay = 0.12f, .wave = Wave::Bell});
    c.add(Tone{.start = 0.07f, .length = 0.38f, .freq = note(root + 7), .amp = 0.4f, .attack = 0.003f, .decay = 0.15f, .wave = Wave::Bell});
    return c.finish("combo" + std::to_string(level + 1), 0.7f);
}

platform::SoundClip swish(Make make, int index) {
    Clip c(make, 0.32f);
    Noise n(20 + std::uint32_t(index));
    // Index 0 sweeps upward from 600 to 4000 Hz and the other one downward from 3500 to 500. The
    // long attack makes both swell before they pass.
    bool up = index == 0;
    c.add(NoiseBurst{.length = 0.32f, .amp = 0.8f, .attack = 0.12f, .decay = 0.08f, .centre = up ? 600.f : 3500.f,
                     .endCentre = up ? 4000.f : 500.f, .resonance = 0.5f},
          n);
    return c.finish("swish" + std::to_string(index + 1), 0.55f);
}

// Leaving is longer, sinks in pitch and dies away. Arriving rises a little, holds its level
// because its decay is 0, and ends with a small chirp at 0.25 s.
platform::SoundClip bug(Make make, bool leaving) {
    Clip c(make, leaving ? 0.7f : 0.4f);
    // A friendly buzz: a soft square wave fluttering like wings.
    c.add(Tone{.length = leaving ? 0.7f : 0.4f, .freq = leaving ? 260.f : 200.f, .endFreq = leaving ? 140.f : 230.f,
               .amp = 0.4f, .attack = 0.04f, .decay = leaving ? 0.3f : 0.0f, .wave = Wave::Square, .vibratoHz = 28,
               .vibratoDepth = 0.06f});
    if (!leaving) c.add(Tone{.start = 0.25f, .length = 0.15f, .freq = 900, .endFreq = 1300, .amp = 0.15f, .decay = 0.05f});
    return c.finish(leaving ? "bugLeaving" : "bug", 0.5f);
}

platform::SoundClip pop(Make make, int variant) {
    static constexpr float kPitch[] = {760, 900, 640};
    Clip c(make, 0.13f);
    // The main chirp falls to 0.4 of this pitch, and a fainter one starts at 2.1 times it and
    // lands on it: variant 0 runs 760 to 304 and 1596 to 760. The variant is an unchecked index
    // into the three pitches.
    float f = kPitch[variant];
    // A quick downward chirp is the pop of the bubble skin; the noise tick is its snap.
    c.add(Tone{.length = 0.1f, .freq = f, .endFreq = f * 0.4f, .amp = 0.6f, .attack = 0.001f, .decay = 0.03f});
    c.add(Tone{.length = 0.05f, .freq = f * 2.1f, .endFreq = f, .amp = 0.2f, .attack = 0.001f, .decay = 0.015f});
    Noise n(30 + std::uint32_t(variant));
    c.add(NoiseBurst{.length = 0.03f, .amp = 0.5f, .attack = 0.0005f, .decay = 0.006f, .centre = 3200}, n);
    return c.finish("pop" + std::to_string(variant + 1), 0.65f);
}

platform::SoundClip boiling(Make make) {
    Clip c(make, 1.0f);
    Noise n(40);
    c.add(NoiseBurst{.length = 1.0f, .amp = 0.15f, .attack = 0.2f, .centre = 300, .resonance = 0.9f}, n);
    for (int i = 0; i < 14; ++i) {
        // Bubbles start at random but no later than 0.88 s, so that even the last, 0.07 s long,
        // ends inside the one-second clip. Each rises to 2.2 times its first pitch.
        float at = n.uniform(0.02f, 0.88f);
        float f = n.uniform(250, 600);
        c.add(Tone{.start = at, .length = 0.07f, .freq = f, .endFreq = f * 2.2f, .amp = 0.35f, .attack = 0.003f, .decay = 0.025f});
    }
    return c.finish("boiling", 0.5f);
}

platform::SoundClip hit(Make make) {
    Clip c(make, 0.2f);
    // The sinking tone is the weight of the blow; the noise burst dies about four times faster and
    // is only its slap.
    c.add(Tone{.length = 0.18f, .freq = 180, .endFreq = 60, .amp = 0.7f, .attack = 0.001f, .decay = 0.05f});
    Noise n(50);
    c.add(NoiseBurst{.length = 0.05f, .amp = 0.6f, .attack = 0.0005f, .decay = 0.012f, .centre = 900}, n);
    return c.finish("hit", 0.7f);
}

platform::SoundClip creakingWheel(Make make) {
    Clip c(make, 0.65f);
    Noise n(60);
    // Stick-slip: short rasps of a buzzy tone, bent up and down like wood under load.
    for (int i = 0; i < 5; ++i) {
        // Rasps start every 0.12 s and last 0.11, which leaves a short catch between them; the
        // last one ends at 0.61 s, inside the clip's 0.65.
        float at = 0.02f + 0.12f * float(i);
        float f = 110 + 25 * std::sin(float(i) * 1.7f);
        c.add(Tone{.start = at, .length = 0.11f, .freq = f, .endFreq = f * 1.35f, .amp = 0.35f, .attack = 0.01f, .decay = 0.06f,
                   .wave = Wave::Saw, .vibratoHz = 45, .vibratoDepth = 0.04f});
    }
    c.add(NoiseBurst{.length = 0.62f, .amp = 0.15f, .attack = 0.05f, .decay = 0.3f, .centre = 1400, .resonance = 0.3f}, n);
    return c.finish("creakingWheel", 0.5f);
}

platform::SoundClip spark(Make make) {
    Clip c(make, 0.35f);
    Noise n(70);
    for (int i = 0; i < 7; ++i) {
        // Seven crackles fall at random within the first 0.25 s, over a bell that rises throughout
        // and ties them together.
        float at = n.uniform(0.0f, 0.22f);
        c.add(NoiseBurst{.start = at, .length = 0.03f, .amp = 0.6f, .attack = 0.0005f, .decay = 0.006f, .centre = 5500}, n);
    }
    c.add(Tone{.length = 0.3f, .freq = 2600, .endFreq = 3400, .amp = 0.2f, .attack = 0.002f, .decay = 0.08f, .wave = Wave::Bell});
    return c.finish("spark", 0.55f);
}

platform::SoundClip win(Make make) {
    Clip c(make, 1.5f);
    // An arpeggio up to the octave, then the major chord rings out.
    const int melody[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i)
        c.add(Tone{.start = 0.11f * float(i), .length = 0.25f, .freq = note(melody[i]), .amp = 0.4f, .attack = 0.005f,
                   .decay = 0.12f, .wave = Wave::Triangle});
    // The chord uses the same four notes as the arpeggio, now together from 0.48 s to 1.48 s, just
    // inside the clip.
    for (int s : {3, 7, 10, 15})
        c.add(Tone{.start = 0.48f, .length = 1.0f, .freq = note(s), .amp = 0.22f, .attack = 0.01f, .decay = 0.35f,
                   .wave = Wave::Triangle, .vibratoHz = 5, .vibratoDepth = 0.004f});
    // One octave above the chord's top note, as 27 is 12 more than 15.
    c.add(Tone{.start = 0.48f, .length = 1.0f, .freq = note(27), .amp = 0.12f, .attack = 0.005f, .decay = 0.25f, .wave = Wave::Bell});
    return c.finish("win", 0.75f);
}

// The play scene's music: four bars round and round, quiet under the effects.
platform::SoundClip music(Make make) {
    constexpr float kEighth = 0.2f;
    constexpr int kBars = 4, kEighthsPerBar = 16, kRest = -100;
    // 0.2 * 4 * 16 makes 12.8 s. The last arpeggio note starts at 12.6 s and would run to 12.9, so
    // the clip's end cuts it and the closing fade smooths the cut.
    Clip c(make, kEighth * kBars * kEighthsPerBar);
    // Semitones from A4, as note() takes them: -21 is C3, about 131 Hz. Each arpeggio starts an
    // octave above its bar's bass note, so a change of chord touches both tables.
    const int bass[kBars] = {-21, -24, -28, -26};
    const int arpeggio[kBars][4] = {{-9, -5, -2, -5}, {-12, -9, -5, -9}, {-16, -12, -9, -12}, {-14, -10, -7, -10}};
    const int tune[kBars][8] = {{7, 5, 3, 5, 7, 7, 7, kRest},
                                {5, 5, 7, 5, 3, kRest, 0, kRest},
                                {3, 5, 7, 10, 7, 5, 3, kRest},
                                {5, 7, 5, 3, 2, kRest, kRest, kRest}};
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < kEighthsPerBar; ++e) {
            const float at = kEighth * float(bar * kEighthsPerBar + e);
            c.add(Tone{.start = at, .length = 0.3f, .freq = note(arpeggio[bar][e % 4]), .amp = 0.14f, .attack = 0.006f,
                       .decay = 0.14f, .wave = Wave::Triangle});
            // The arpeggio plays on every step, the bass and the tune only on even ones. The tune
            // table therefore needs 8 entries for 16 steps, and step 6 reads entry 3.
            if (e % 2) continue;
            c.add(Tone{.start = at, .length = 0.36f, .freq = note(bass[bar]), .amp = 0.3f, .attack = 0.008f, .decay = 0.2f});
            // kRest lies far below any note in the tables, so it can't be mistaken for one.
            if (const int n = tune[bar][e / 2]; n != kRest)
                c.add(Tone{.start = at, .length = 0.38f, .freq = note(n), .amp = 0.2f, .attack = 0.004f, .decay = 0.18f,
                           .wave = Wave::Bell});
        }
    // The low peak is what keeps the music under the effects; lowering the amplitudes above would
    // not, because finish scales them back up.
    return c.finish("music", 0.35f);
}

// The map's music: slower and softer than the play scene's, held chords under a few bell notes,
// eight bars round and round while the player looks for the next level.
platform::SoundClip mapMusic(Make make) {
    constexpr float kBeat = 0.5f;
    constexpr int kBars = 8, kBeatsPerBar = 4, kRest = -100;
    // 0.5 * 8 * 4 makes 16 s. The last tune note starts at 14 s and has died by 14.9, ahead of the
    // point where the music comes round.
    Clip c(make, kBeat * kBars * kBeatsPerBar);
    // F major, gently: F, Dm, Bb, C, twice, the second time closing back home.
    const int chords[kBars][3] = {{-16, -12, -9}, {-19, -16, -12}, {-23, -19, -16}, {-21, -17, -14},
                                  {-16, -12, -9}, {-19, -16, -12}, {-21, -17, -14}, {-16, -12, -9}};
    // Each root lies an octave below the first note of its bar's chord, so the two tables change
    // together.
    const int roots[kBars] = {-28, -31, -35, -33, -28, -31, -33, -28};
    const int tune[kBars][4] = {{8, kRest, 12, 10},  {8, kRest, 5, kRest}, {5, 7, 8, kRest}, {7, kRest, kRest, kRest},
                                {8, kRest, 12, 15},  {13, kRest, 12, 10},  {10, 8, 7, kRest}, {8, kRest, kRest, kRest}};
    for (int bar = 0; bar < kBars; ++bar) {
        const float start = kBeat * float(bar * kBeatsPerBar);
        const float length = kBeat * kBeatsPerBar;
        // The slow attack swells each chord in over 0.35 s, and it lasts exactly one bar, so
        // chords don't overlap.
        for (int n : chords[bar])
            c.add(Tone{.start = start, .length = length, .freq = note(n), .amp = 0.09f, .attack = 0.35f, .decay = 0.9f,
                       .wave = Wave::Sine, .vibratoHz = 4, .vibratoDepth = 0.003f});
        c.add(Tone{.start = start, .length = length * 0.9f, .freq = note(roots[bar]), .amp = 0.2f, .attack = 0.05f,
                   .decay = 0.8f, .wave = Wave::Triangle});
        for (int b = 0; b < kBeatsPerBar; ++b)
            if (const int n = tune[bar][b]; n != kRest)
                c.add(Tone{.start = start + kBeat * float(b), .length = 0.9f, .freq = note(n), .amp = 0.13f, .attack = 0.01f,
                           .decay = 0.45f, .wave = Wave::Bell});
    }
    return c.finish("mapMusic", 0.3f);
}

platform::SoundClip gameOver(Make make) {
    Clip c(make, 1.5f);
    const int melody[] = {-2, -3, -4, -5};  // G4 F#4 F4 E4: sliding down by half steps
    for (int i = 0; i < 4; ++i) {
        // The first three notes last 0.28 s against a spacing of 0.26, so each slightly overlaps
        // the next. The last starts at 0.78 s and would run to 1.58, so the end of the 1.5 s clip
        // closes it.
        float len = i == 3 ? 0.8f : 0.28f;
        c.add(Tone{.start = 0.26f * float(i), .length = len, .freq = note(melody[i]), .amp = 0.45f, .attack = 0.01f,
                   .decay = i == 3 ? 0.35f : 0.15f, .wave = Wave::Triangle, .vibratoHz = 5.5f, .vibratoDepth = i == 3 ? 0.012f : 0.0f});
    }
    return c.finish("gameOver", 0.7f);
}

platform::SoundClip star(Make make) {
    Clip c(make, 0.7f);
    c.add(Tone{.length = 0.7f, .freq = note(19), .amp = 0.5f, .attack = 0.002f, .decay = 0.22f, .wave = Wave::Bell});
    // A fifth above the first bell, 50 ms later and half as strong, so it colours the first note
    // and doesn't sound like a second one.
    c.add(Tone{.start = 0.05f, .length = 0.6f, .freq = note(26), .amp = 0.25f, .attack = 0.002f, .decay = 0.18f, .wave = Wave::Bell});
    return c.finish("star", 0.7f);
}

platform::SoundClip scoring(Make make) {
    Clip c(make, 0.55f);
    // Climbs by whole tones, from 10 to 24 semitones above A4. Notes of 0.05 s every 0.06 s stay
    // separate, like a counter ticking up.
    for (int i = 0; i < 8; ++i)
        c.add(Tone{.start = 0.06f * float(i), .length = 0.05f, .freq = note(10 + 2 * i), .amp = 0.35f, .attack = 0.002f,
                   .decay = 0.02f, .wave = Wave::Triangle});
    return c.finish("scoring", 0.55f);
}

platform::SoundClip alert(Make make) {
    Clip c(make, 0.5f);
    for (int i = 0; i < 2; ++i) {
        // Neither tone has a decay, so both hold their level until the release. The high and low
        // pair is played twice, and the second ends at 0.47 s.
        c.add(Tone{.start = 0.25f * float(i), .length = 0.1f, .freq = 880, .amp = 0.35f, .attack = 0.004f, .wave = Wave::Triangle});
        c.add(Tone{.start = 0.25f * float(i) + 0.1f, .length = 0.12f, .freq = 660, .amp = 0.35f, .attack = 0.004f, .wave = Wave::Triangle});
    }
    return c.finish("alert", 0.55f);
}

platform::SoundClip applause(Make make) {
    constexpr float kLength = 2.0f;
    Clip c(make, kLength);
    Noise n(80);
    // Many hands: claps come thick in the middle and thin out at the end.
    for (int i = 0; i < 160; ++i) {
        float u = n.uniform(0, 1);
        // Keeping back 0.06 s leaves room for a whole clap of 0.05 s even when u is at its top.
        float at = (1 - (1 - u) * (1 - u)) * (kLength - 0.06f);
        // Place, loudness and pitch centre, and then the noise of the clap itself, come from one
        // seeded stream, so changing one draw alters every clap that follows.
        float level = 0.25f + 0.2f * n.uniform(0, 1);
        c.add(NoiseBurst{.start = at, .length = 0.05f, .amp = level, .attack = 0.001f, .decay = 0.01f,
                         .centre = n.uniform(900, 2400), .resonance = 0.6f},
              n);
    }
    c.add(NoiseBurst{.length = kLength, .amp = 0.12f, .attack = 0.3f, .decay = 0.9f, .centre = 1500, .resonance = 1.2f}, n);
    return c.finish("applause", 0.6f);
}

platform::SoundClip outOfMoves(Make make) {
    Clip c(make, 0.95f);
    // Two sagging notes, E4 down half a step and, after a gap of 0.03 s, D4 down a whole step with
    // a longer fall and a wobble.
    c.add(Tone{.length = 0.32f, .freq = note(-5), .endFreq = note(-6), .amp = 0.45f, .attack = 0.01f, .wave = Wave::Triangle});
    c.add(Tone{.start = 0.35f, .length = 0.6f, .freq = note(-7), .endFreq = note(-9), .amp = 0.45f, .attack = 0.01f,
               .decay = 0.4f, .wave = Wave::Triangle, .vibratoHz = 6, .vibratoDepth = 0.01f});
    return c.finish("outOfMoves", 0.65f);
}

platform::SoundClip boom(Make make) {
    Clip c(make, 1.1f);
    Noise n(90);
    // The tone sinks from 90 to 32 Hz and carries the weight, while the noise darkens from 600 to
    // 120 Hz over the same time.
    c.add(Tone{.length = 1.0f, .freq = 90, .endFreq = 32, .amp = 0.8f, .attack = 0.002f, .decay = 0.25f});
    c.add(NoiseBurst{.length = 1.1f, .amp = 1.0f, .attack = 0.002f, .decay = 0.2f, .centre = 600, .endCentre = 120, .resonance = 0.8f}, n);
    return c.finish("boom", 0.8f);
}

platform::SoundClip blackHole(Make make) {
    Clip c(make, 1.1f);
    Noise n(100);
    // Tone and noise both sweep down steeply, and the vibrato makes the fall swirl.
    c.add(Tone{.length = 1.05f, .freq = 1100, .endFreq = 70, .amp = 0.45f, .attack = 0.05f, .decay = 0.6f, .vibratoHz = 9, .vibratoDepth = 0.05f});
    c.add(NoiseBurst{.length = 1.1f, .amp = 0.5f, .attack = 0.1f, .decay = 0.5f, .centre = 3000, .endCentre = 200, .resonance = 0.4f}, n);
    return c.finish("blackHole", 0.65f);
}

// Adds one coin to a clip that the caller owns: two bells 3 ms apart whose pitches keep the same
// ratio, because pitch scales both. Level scales both in the same way.
void coinClink(Clip& c, float at, float level, float pitch) {
    c.add(Tone{.start = at, .length = 0.3f, .freq = 2100 * pitch, .amp = 0.4f * level, .attack = 0.001f, .decay = 0.07f, .wave = Wave::Bell});
    c.add(Tone{.start = at + 0.003f, .length = 0.25f, .freq = 2930 * pitch, .amp = 0.25f * level, .attack = 0.001f, .decay = 0.05f, .wave = Wave::Bell});
}

platform::SoundClip coins(Make make) {
    Clip c(make, 0.5f);
    coinClink(c, 0, 1, 1);
    coinClink(c, 0.09f, 0.9f, 1.12f);
    return c.finish("coins", 0.6f);
}

platform::SoundClip coinsDropping(Make make) {
    Clip c(make, 1.1f);
    Noise n(110);
    // Coins landing on a pile: closer and closer together, each a little quieter.
    float at = 0;
    for (int i = 0; i < 9; ++i) {
        coinClink(c, at, 1.0f - 0.07f * float(i), n.uniform(0.9f, 1.15f));
        // Each gap is 15 percent shorter than the one before: 0.14, 0.119, 0.101 s and so on. The
        // ninth clink starts near 0.68 s and still ends inside the 1.1 s clip.
        at += 0.14f * std::pow(0.85f, float(i));
    }
    return c.finish("coinsDropping", 0.6f);
}

// The position is the number that soundNameForNumber takes, so 3 gives "pop1". Inserting or
// reordering entries changes what existing numbers play; a new sound belongs at the end, with the
// array's size raised.
constexpr std::array<std::string_view, 19> kNumbered{
    "click", "bug",      "bugLeaving", "pop1",    "boiling",    "hit",  "creakingWheel", "spark",  "win",          "gameOver",
    "star",  "scoring",  "alert",      "applause", "outOfMoves", "boom", "blackHole",     "coins",  "coinsDropping"};
// Sized by the counts in the header, as are the two tables below. Raising a count without adding a
// name would leave an empty entry.
constexpr std::array<std::string_view, kComboSounds> kCombo{"combo1", "combo2", "combo3", "combo4", "combo5", "combo6"};
constexpr std::array<std::string_view, kSwishSounds> kSwish{"swish1", "swish2"};
constexpr std::array<std::string_view, kPopSounds> kPop{"pop1", "pop2", "pop3"};

} // namespace

// Both paths use the same makeAll, so a game without samples knows the same names and lengths as
// one with them. Without samples the clips are added before this returns; with them the work is
// handed to the library for later.
void registerSounds(platform::SoundLibrary& library, bool withSamples, const std::string& cacheFolder) {
    auto makeAll = [](Make make) {
        std::vector<platform::SoundClip> clips;
        clips.push_back(click(make));
        for (int i = 0; i < kComboSounds; ++i) clips.push_back(combo(make, i));
        for (int i = 0; i < kSwishSounds; ++i) clips.push_back(swish(make, i));
        clips.push_back(bug(make, false));
        clips.push_back(bug(make, true));
        for (int i = 0; i < kPopSounds; ++i) clips.push_back(pop(make, i));
        clips.push_back(boiling(make));
        clips.push_back(hit(make));
        clips.push_back(creakingWheel(make));
        clips.push_back(spark(make));
        clips.push_back(win(make));
        clips.push_back(gameOver(make));
        clips.push_back(star(make));
        clips.push_back(scoring(make));
        clips.push_back(alert(make));
        clips.push_back(applause(make));
        clips.push_back(outOfMoves(make));
        clips.push_back(boom(make));
        clips.push_back(blackHole(make));
        clips.push_back(coins(make));
        clips.push_back(coinsDropping(make));
        clips.push_back(music(make));
        clips.push_back(mapMusic(make));
        return clips;
    };
    if (!withSamples) {
        for (platform::SoundClip& clip : makeAll(Make::LengthOnly)) library.add(std::move(clip));
        return;
    }
    // Off the first frame's path, on a worker thread: copied from the cache folder when an earlier
    // start synthesized them (megabytes, read while the window opens), else synthesized and kept there.
    library.addLater([makeAll, cacheFolder] {
        // When loadClips returns a set, no maker runs and the clips are passed on as they are;
        // moving them spares a copy of the samples.
        if (std::optional<std::vector<platform::SoundClip>> kept = platform::loadClips(cacheFolder)) return std::move(*kept);
        std::vector<platform::SoundClip> clips = makeAll(Make::Samples);
        platform::storeClips(cacheFolder, clips);
        return clips;
    });
}

// A number outside the table gives an empty view, which callers can test for. The views point at
// string literals, so they stay valid.
std::string_view soundNameForNumber(int number) {
    return number >= 0 && number < int(kNumbered.size()) ? kNumbered[std::size_t(number)] : std::string_view{};
}

std::string_view comboSoundName(int index) {
    return index >= 0 && index < kComboSounds ? kCombo[std::size_t(index)] : std::string_view{};
}

std::string_view swishSoundName(int index) {
    return index >= 0 && index < kSwishSounds ? kSwish[std::size_t(index)] : std::string_view{};
}

std::string_view popSoundName(int index) {
    // Wraps any index, negative ones too: C++ keeps the sign in a remainder, so with three pops -1
    // % 3 is -1, and adding 3 turns it into 2, "pop3". Unlike the other lookups, this one always
    // finds a name.
    int i = ((index % kPopSounds) + kPopSounds) % kPopSounds;
    return kPop[std::size_t(i)];
}

} // namespace content::sounds
