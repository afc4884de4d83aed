/*
 * Builds every sample of the effects, music and water loops in code and packs 16-bit samples into
 * a WAV byte buffer. The generators work in doubles, mixing the output of small voices (plucked
 * string, harmonic tone, filtered noise) into a buffer, and convert to PCM only at the end through
 * ToPcm. Each synthesis call owns one Rng seeded from its name arguments, and its voices share
 * that stream. The order of random draws is therefore part of the result: adding or moving one
 * draw changes the random values that follow it. Looping material is kept seamless by wrapping
 * tails, whole-cycle modulation or a cross-fade.
 */
#include "tools/assetgen/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/assetgen/random.h"

namespace vantrel::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Shifting out the low byte first gives the little-endian order RIFF needs, whatever the host's
// byte order.
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Reads exactly four characters, so a tag must be at least that long; "fmt " carries its trailing
// space for this reason.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Clamping before scaling means a mix that sums past 1.0 flattens at 32000 instead of wrapping
// round to a negative sample: 1.5 and 1.0 both give 32000.
int16_t ToPcm(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0)); }

// Equal temperament: twelve semitones double the frequency, so 3 gives about 523 Hz and -12 gives
// 220 Hz.
double Note(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds `source` into `loop` starting at `start`, wrapping past the end, so
// that tails ring on into the start of the next pass.
void AddWrapped(std::vector<double>& loop, const std::vector<double>& source, size_t start, double gain) {
    // The loop must not be empty, because its size is the modulus. A source longer than the loop
    // goes round again and adds on top of itself.
    for (size_t i = 0; i < source.size(); ++i) loop[(start + i) % loop.size()] += source[i] * gain;
}

// Plucked string: a ring one period long is filled with noise and read round and round, each
// sample being averaged with its neighbour after it is read. The averaging wears away high
// frequencies first, so the tone starts bright and mellows, while damping below 1 sets how fast
// the whole note dies.
std::vector<double> Pluck(double freq, double seconds, int rate, Rng& rng, double damping = 0.996) {
    const size_t n = static_cast<size_t>(seconds * rate);
    // The period is cut to whole samples, so 440 Hz at 44100 gives 100. At least two are needed
    // for the average to have a distinct neighbour.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(rate / freq));
    std::vector<double> ring(period);
    for (double& v : ring) v = rng.Range(-1.0f, 1.0f);
    std::vector<double> out(n);
    size_t idx = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (idx + 1) % period;
        const double v = ring[idx];
        ring[idx] = (ring[idx] + ring[next]) * 0.5 * damping;
        out[i] = v;
        idx = next;
    }
    return out;
}

// A tone of a few harmonics with an attack and an exponential decay.
std::vector<double> Tone(double freq, double seconds, int rate, const std::vector<double>& harmonics, double attack, double decay,
                         bool square = false) {
    const size_t n = static_cast<size_t>(seconds * rate);
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        // The square voice ignores `harmonics`, so callers may pass an empty list. A sine at the
        // same pitch is mixed in to soften its edges.
        if (square) {
            v = (std::fmod(t * freq, 1.0) < 0.5 ? 0.5 : -0.5) * 0.6 + std::sin(2 * kPi * freq * t) * 0.4;
        } else {
            for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(2 * kPi * freq * (h + 1) * t);
        }
        // Linear rise multiplied by exponential decay. Both times are in seconds and are divisors,
        // so they must be above zero.
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        // The last 50 ms ramp down to zero so that a tone cut off before it has decayed does not
        // click. A tone only 0.05 s long, such as ui_click, fades over its whole length.
        const double release = std::min(1.0, (seconds - t) / 0.05);
        out[i] = v * env * std::max(0.0, release);
    }
    return out;
}

// Noise through a one-pole low-pass, then an exponential decay. `lowpass` is the share of the gap
// to the new random value closed per sample: 1 leaves the noise raw, and smaller values make it
// duller and also quieter. There is no release ramp, so `decay` should be well below `seconds`.
std::vector<double> NoiseHit(double seconds, int rate, Rng& rng, double decay, double lowpass) {
    const size_t n = static_cast<size_t>(seconds * rate);
    std::vector<double> out(n);
    double y = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        y += (rng.Range(-1.0f, 1.0f) - y) * lowpass;
        out[i] = y * std::exp(-t / decay);
    }
    return out;
}

// Prepends `delay` samples of silence, so the result is longer than the input by that amount.
std::vector<double> Delayed(const std::vector<double>& v, size_t delay) {
    std::vector<double> out(delay + v.size(), 0.0);
    for (size_t i = 0; i < v.size(); ++i) out[delay + i] = v[i];
    return out;
}

// Filled by position in MoodOf, so the field order matters; swapping the two trailing ints would
// still compile.
struct Mood {
    std::vector<int> scale;  // semitone steps from the root
    double root;             // semitones from A4
    double bpm;
    int beatsPerBar;
    int bars;
};

// Tempo and bar counts fix the loop length: "Day" has 4 x 4 beats at 100 bpm, or 9.6 seconds. A
// category that matches no name gets the last mood instead of an error.
Mood MoodOf(std::string_view category) {
    if (category == "Day") return {{0, 2, 4, 7, 9}, -9, 100, 4, 4};
    if (category == "Night") return {{0, 2, 3, 5, 7, 9, 10}, -14, 72, 4, 3};
    if (category == "Dungeons") return {{0, 1, 3, 5, 6, 8, 10}, -21, 60, 4, 2};
    if (category == "Temples") return {{0, 2, 4, 5, 7, 9, 11}, -12, 60, 4, 2};
    if (category == "Castles") return {{0, 2, 4, 5, 7, 9, 11}, -7, 112, 4, 4};
    return {{0, 2, 4, 5, 7, 9, 11}, -5, 132, 6, 4};  // houses, taverns and shops: a jig
}

}  // namespace

// `samples` holds interleaved values, so its size counts every channel, not frames. The header
// takes 44 bytes, and the sizes are 32-bit, which bounds how much data one file can describe.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // data.
    PutU32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutU32(b, 16);
    // Format 1 is uncompressed PCM. The fields after it are channels, sample rate, bytes per
    // second, bytes per frame and bits per sample, in that fixed order.
    PutU16(b, 1);
    PutU16(b, static_cast<uint16_t>(channels));
    PutU32(b, static_cast<uint32_t>(rate));
    PutU32(b, static_cast<uint32_t>(rate * channels * 2));
    PutU16(b, static_cast<uint16_t>(channels * 2));
    PutU16(b, 16);
    PutTag(b, "data");
    PutU32(b, dataBytes);
    for (int16_t s : samples) PutU16(b, static_cast<uint16_t>(s));
    return b;
}

// Picks a recipe by name and layers its voices into `s`. An unknown name falls through to the last
// branch and sounds like the lower grunt.
std::vector<int16_t> SynthesiseEffect(std::string_view name) {
    const int rate = kEffectRate;
    Rng rng(SeedOf(name));
    std::vector<double> s;
    // Grows `s` to the longest layer so far and adds from sample 0, so a layer that should start
    // later has to come through Delayed.
    auto mixIn = [&](const std::vector<double>& v, double gain) {
        if (s.size() < v.size()) s.resize(v.size(), 0.0);
        for (size_t i = 0; i < v.size(); ++i) s[i] += v[i] * gain;
    };
    if (name == "ui_click") mixIn(Tone(1800, 0.05, rate, {1.0, 0.3}, 0.001, 0.012), 0.6);
    else if (name == "ui_confirm") {
        mixIn(Tone(Note(3), 0.25, rate, {1.0, 0.2}, 0.003, 0.08), 0.4);
        // The second note is seven semitones higher and enters 22050 / 14 = 1575 samples, about 71
        // ms, after the first.
        mixIn(Delayed(Tone(Note(10), 0.25, rate, {1.0, 0.2}, 0.003, 0.08), rate / 14), 0.4);
    }
    else if (name == "ui_cancel") mixIn(Tone(Note(-2), 0.2, rate, {1.0, 0.4}, 0.003, 0.06), 0.5);
    else if (name == "ui_error") mixIn(Tone(Note(-14), 0.3, rate, {1.0, 0.5, 0.3}, 0.003, 0.1, true), 0.4);
    else if (name == "page") mixIn(NoiseHit(0.25, rate, rng, 0.06, 0.35), 0.5);
    else if (name == "step") mixIn(NoiseHit(0.12, rate, rng, 0.03, 0.15), 0.8);
    else if (name == "thud") { mixIn(Tone(70, 0.3, rate, {1.0, 0.3}, 0.002, 0.08), 0.8); mixIn(NoiseHit(0.15, rate, rng, 0.03, 0.1), 0.4); }
    else if (name == "impact_stone") { mixIn(NoiseHit(0.2, rate, rng, 0.04, 0.6), 0.7); mixIn(Tone(220, 0.15, rate, {1.0, 0.6, 0.4}, 0.001, 0.03), 0.3); }
    else if (name == "impact_wood") { mixIn(Tone(180, 0.2, rate, {1.0, 0.5, 0.2}, 0.001, 0.05), 0.6); mixIn(NoiseHit(0.1, rate, rng, 0.02, 0.4), 0.4); }
    else if (name == "impact_metal") mixIn(Tone(820, 0.6, rate, {1.0, 0.0, 0.6, 0.0, 0.4, 0.3}, 0.001, 0.18), 0.45);
    else if (name == "impact_flesh") mixIn(NoiseHit(0.18, rate, rng, 0.05, 0.08), 0.9);
    else if (name == "whoosh") {
        std::vector<double> v(static_cast<size_t>(0.35 * rate));
        double y = 0.0;
        for (size_t i = 0; i < v.size(); ++i) {
            // Here `t` is progress from 0 to 1, not seconds. The filter opens from 0.05 to nearly
            // 0.45 as it advances, so the noise brightens, and the half sine starts and ends it
            // near silence.
            const double t = static_cast<double>(i) / v.size();
            y += (rng.Range(-1.0f, 1.0f) - y) * (0.05 + 0.4 * t);
            v[i] = y * std::sin(kPi * t);
        }
        mixIn(v, 0.8);
    } else if (name == "fire") {
        mixIn(NoiseHit(0.6, rate, rng, 0.3, 0.2), 0.5);
        // Six 30 ms crackles at random delays over the longer burst. Even one starting at 0.5 s
        // ends before the 0.6 s base does, so the length stays fixed.
        for (int k = 0; k < 6; ++k) {
            const size_t delay = static_cast<size_t>(rng.Range(0.0f, 0.5f) * rate);
            mixIn(Delayed(NoiseHit(0.03, rate, rng, 0.008, 0.8), delay), 0.5);
        }
    } else if (name == "frost") {
        // Four tones five semitones apart. All start together, but their attacks grow from 10 to
        // 100 ms, so the higher ones bloom later.
        for (int k = 0; k < 4; ++k) mixIn(Tone(Note(24 + k * 5), 0.5, rate, {1.0}, 0.01 + k * 0.03, 0.15), 0.18);
    } else if (name == "zap") {
        std::vector<double> v(static_cast<size_t>(0.3 * rate));
        for (size_t i = 0; i < v.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // The phase wobbles through the inner sine, which makes the square wave's pitch
            // swerve, and the random factor roughens every sample.
            v[i] = ((std::fmod(t * (90 + 40 * std::sin(t * 60)), 1.0) < 0.5) ? 0.5 : -0.5) * rng.Range(0.3f, 1.0f) * std::exp(-t / 0.1);
        }
        mixIn(v, 0.6);
    } else if (name == "chime") {
        mixIn(Tone(Note(15), 0.6, rate, {1.0, 0.0, 0.3}, 0.002, 0.2), 0.35);
        mixIn(Tone(Note(22), 0.6, rate, {1.0, 0.0, 0.2}, 0.002, 0.15), 0.25);
    } else if (name == "growl") {
        std::vector<double> v(static_cast<size_t>(0.55 * rate));
        for (size_t i = 0; i < v.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // Phase modulation: swinging the 85 Hz tone by up to 3 radians, 31 times a second,
            // spreads it into a rough rattle.
            const double mod = std::sin(2 * kPi * 31 * t) * 3.0;
            v[i] = std::sin(2 * kPi * 85 * t + mod) * std::sin(kPi * t / 0.55) * (0.7 + 0.3 * rng.Range(-1.0f, 1.0f));
        }
        mixIn(v, 0.6);
    } else if (name == "squeak") {
        std::vector<double> v(static_cast<size_t>(0.15 * rate));
        for (size_t i = 0; i < v.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // Because the phase is (2400 + 6000t)t, the pitch heard is its slope, 2400 + 12000t,
            // which climbs from 2400 to 4200 Hz over 0.15 s.
            v[i] = std::sin(2 * kPi * (2400 + 6000 * t) * t) * std::sin(kPi * t / 0.15);
        }
        mixIn(v, 0.35);
    } else {  // grunt_m, grunt_f: a buzzing vowel
        const double f0 = name == "grunt_f" ? 230.0 : 120.0;
        std::vector<double> v(static_cast<size_t>(0.3 * rate));
        for (size_t i = 0; i < v.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // The phase term makes the voice sag: its slope is f0(1 - 0.6t), so 120 Hz drops to
            // about 98 Hz by 0.3 s.
            const double saw = 2.0 * std::fmod(t * f0 * (1.0 - 0.3 * t), 1.0) - 1.0;
            v[i] = (saw * 0.4 + std::sin(2 * kPi * 700 * t) * 0.2 * saw) * std::sin(kPi * t / 0.3);
        }
        mixIn(v, 0.6);
    }
    std::vector<int16_t> out;
    out.reserve(s.size() + 1);
    for (double v : s) out.push_back(ToPcm(v));
    // Guarantees at least one sample, so a caller never gets an empty buffer to encode.
    if (out.empty()) out.push_back(0);
    return out;
}

// Layers chords, bass, melody, percussion and drone into two buffers exactly one loop long, then
// scales and interleaves them. Nearly everything is placed through AddWrapped, so a note near the
// end rings on over the beginning.
std::vector<int16_t> SynthesiseMusic(std::string_view category, int track) {
    const int rate = kMusicRate;
    const Mood mood = MoodOf(category);
    Rng rng(SeedOf(category) * 31 + static_cast<uint64_t>(track));
    const double beat = 60.0 / mood.bpm;
    const int beats = mood.beatsPerBar * mood.bars;
    // Rounded once for the whole loop rather than per beat, so rounding errors do not add up;
    // "Day" gives 423360 frames.
    const size_t frames = static_cast<size_t>(std::llround(beats * beat * rate));
    std::vector<double> left(frames, 0.0);
    std::vector<double> right(frames, 0.0);
    // Turns a scale degree into a frequency, carrying degrees outside the scale into other
    // octaves. With the five-note "Day" scale, degree 7 becomes step 2 one octave up (4 + 12
    // semitones), and degree -2 becomes step 3 one octave down (7 - 12).
    auto pitch = [&](int degree, int octave) {
        const int n = static_cast<int>(mood.scale.size());
        const int d = ((degree % n) + n) % n;
        const int o = octave + (degree - d) / n;
        return Note(mood.root + mood.scale[static_cast<size_t>(d)] + 12 * o);
    };
    // Converts beats to a frame index; the modulo keeps a position that rounds to the loop's end
    // inside the buffers.
    auto at = [&](double beatIndex) { return static_cast<size_t>(std::llround(beatIndex * beat * rate)) % frames; };
    // Harmony: one chord per bar from a seeded progression.
    const int progressions[4][4] = {{0, 3, 4, 0}, {0, 5, 3, 4}, {0, 4, 5, 3}, {0, 2, 3, 4}};
    // `track` must not be negative, since the remainder is used directly as an index.
    const int* prog = progressions[(track + rng.Int(4)) % 4];
    for (int bar = 0; bar < mood.bars; ++bar) {
        const int root = prog[bar % 4];
        const double barStart = bar * mood.beatsPerBar;
        const double barLen = mood.beatsPerBar * beat;
        for (int k = 0; k < 3; ++k) {
            // Every second scale degree stacked on the root makes a three-note chord.
            const double f = pitch(root + 2 * k, category == "Dungeons" ? -1 : 0);
            std::vector<double> pad;
            if (category == "Temples") pad = Tone(f, barLen + 0.6, rate, {1.0, 0.5, 0.33, 0.25, 0.2}, 0.15, 4.0);
            else if (category == "Castles") pad = Tone(f, barLen * 0.9, rate, {1.0, 0.4}, 0.02, 1.0);
            else pad = Tone(f, barLen + 0.8, rate, {1.0, 0.25, 0.1}, 0.4, 3.0);
            AddWrapped(left, pad, at(barStart), 0.07);
            // The right side starts the upper notes slightly later, up to 0.04 beats (24 ms in
            // "Day"), which widens the chord.
            AddWrapped(right, pad, at(barStart + 0.02 * k), 0.07);
        }
        // Bass on the root.
        const auto bass = category == "Castles" || category == "Houses_Taverns_Shops"
                              ? Pluck(pitch(root, -2), beat * 2, rate, rng, 0.994)
                              : Tone(pitch(root, -2), barLen, rate, {1.0, 0.3}, 0.05, 1.5);
        // The plucked bass lasts two beats and is repeated every two; the sustained one fills the
        // bar and is placed once. Either way it is rendered once per bar and reused.
        for (int b = 0; b < mood.beatsPerBar; b += (category == "Castles" || category == "Houses_Taverns_Shops") ? 2 : mood.beatsPerBar) {
            AddWrapped(left, bass, at(barStart + b), 0.2);
            AddWrapped(right, bass, at(barStart + b), 0.2);
        }
    }
    // Melody: a seeded walk over the scale, one note per beat (or per pulse of the jig).
    int degree = rng.Int(static_cast<int>(mood.scale.size()));
    const double step = category == "Houses_Taverns_Shops" ? 1.0 : (category == "Temples" || category == "Dungeons" ? 2.0 : 1.0);
    for (double b = 0; b < beats; b += step) {
        // A rest skips the walk as well, so the melody resumes from the last degree played.
        if (category == "Dungeons" && rng.Unit() < 0.5f) continue;
        if (category == "Night" && rng.Unit() < 0.35f) continue;
        degree += rng.Int(5) - 2;
        // Keeps the walk from drifting out of a comfortable register over a long loop.
        degree = std::clamp(degree, -2, 9);
        const double f = pitch(degree, category == "Dungeons" ? 1 : 1);
        std::vector<double> note;
        if (category == "Night" || category == "Dungeons") note = Tone(f, 2.0, rate, {1.0, 0.0, 0.35, 0.0, 0.15}, 0.002, 0.6);
        else if (category == "Castles") note = Tone(f, beat * 0.9, rate, {}, 0.01, 0.5, true);
        else if (category == "Temples") note = Tone(f, beat * 2.2, rate, {1.0, 0.5, 0.3}, 0.08, 2.0);
        else note = Pluck(f, 1.2, rate, rng);
        // The two gains always sum to `gain`: a draw of 0.5 gives a pan of 0.5 and equal sides.
        const double pan = 0.35 + 0.3 * rng.Unit();
        const double gain = category == "Castles" ? 0.12 : 0.22;
        AddWrapped(left, note, at(b), gain * (1.0 - pan));
        AddWrapped(right, note, at(b), gain * pan);
    }
    // Percussion for the march and the jig.
    if (category == "Castles" || category == "Houses_Taverns_Shops") {
        for (int b = 0; b < beats; ++b) {
            // The first beat of each bar decays half as fast, which accents it.
            const auto hit = NoiseHit(0.12, rate, rng, b % mood.beatsPerBar == 0 ? 0.05 : 0.025, 0.25);
            AddWrapped(left, hit, at(b), 0.18);
            AddWrapped(right, hit, at(b), 0.18);
        }
    }
    // A dungeon drone under everything.
    if (category == "Dungeons") {
        std::vector<double> drone(frames);
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // For "Dungeons" the root is about 32.7 Hz over 8 seconds, or 261.6 cycles, rounded to
            // 262. The slow tremolo also completes exactly one cycle, so both meet at the seam.
            const double cycles = std::round(pitch(0, -2) * frames / rate);  // whole cycles: loops cleanly
            drone[i] = std::sin(2 * kPi * cycles * t * rate / frames) * (0.6 + 0.4 * std::sin(2 * kPi * i / frames));
        }
        AddWrapped(left, drone, 0, 0.12);
        AddWrapped(right, drone, 0, 0.12);
    }
    // The tiny starting value keeps the division below finite for silence. One factor serves both
    // channels, preserving the stereo balance, and puts the loudest sample at 0.7.
    double peak = 1e-6;
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    const double norm = 0.7 / peak;
    std::vector<int16_t> out;
    out.reserve(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        out.push_back(ToPcm(left[i] * norm));
        out.push_back(ToPcm(right[i] * norm));
    }
    return out;
}

// Filters noise separately for each side, then folds the surplus tail into the start. Six seconds
// are generated and 5.5 returned, because the last half second is used up by the fade.
std::vector<int16_t> SynthesiseWaterLoop(std::string_view body) {
    const int rate = kMusicRate;
    Rng rng(SeedOf(body));
    const size_t frames = static_cast<size_t>(6 * rate);
    // A lower value gives a duller rumble; any name besides the two tested gets the middle
    // setting.
    const double cutoff = body == "Ocean" ? 0.02 : (body == "River" ? 0.12 : 0.05);
    std::vector<double> ch[2];
    for (auto& v : ch) {
        v.assign(frames, 0.0);
        double y = 0.0;
        // Two passes of the filter so the loop starts from a settled state.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < frames; ++i) {
                y += (rng.Range(-1.0f, 1.0f) - y) * cutoff;
                if (pass == 1) v[i] = y;
            }
    }
    // Cross-fade the last half second into the start so any offset is seamless.
    const size_t fade = static_cast<size_t>(0.5 * rate);
    std::vector<int16_t> out;
    out.reserve((frames - fade) * 2);
    for (size_t i = 0; i < frames - fade; ++i) {
        for (auto& v : ch) {
            double s = v[i];
            if (i < fade) {
                const double t = static_cast<double>(i) / fade;
                // At i = 0 the output is v[frames - fade], the sample that directly follows the
                // last one written, so the wrap continues the same noise. The weight then moves
                // over to the start's own samples.
                s = v[i] * t + v[frames - fade + i] * (1.0 - t);
            }
            // One full swell over the output length, between 0.2 and 1.0, so its level matches at
            // the seam.
            const double swell = body == "Ocean" ? 0.6 + 0.4 * std::sin(2 * kPi * i / (frames - fade)) : 1.0;
            out.push_back(ToPcm(s * 2.5 * swell));
        }
    }
    return out;
}

}  // namespace vantrel::assetgen
