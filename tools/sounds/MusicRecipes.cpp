/*
 * Composes the background songs from a few numbers each and renders them as loops. Render lays
 * drums, bass, pads, lead and drone into separate Loop buffers of the same length, adds an echo to
 * the lead alone, and sums them with fixed gains. A voice is a function from seconds to a sample
 * value; most carry their own oscillator or filter state, so they are made anew for each note and
 * called once per sample in order. The seeds fix each random choice, so a song comes out the same
 * on each run.
 */
#include "MusicRecipes.h"

#include <array>
#include <functional>
#include <memory>

using namespace synth;

namespace {

enum class Lead { Bell, Pluck, Steel, Marimba, Celesta, Brass };
enum class Groove { Light, HandDrum, Island, Tribal, Soft, Rock };

/// A song in 4/4: tempo, length, key, chords (one scale degree a bar, cycled), and
/// the sounds that play it. The melody is drawn from `seed`, so it never changes.
struct Song {
    int bpm;
    int bars;
    int tonic;  ///< MIDI note of the drone (octave 2)
    std::array<int, 7> scale;
    // Degrees count from 0, the tonic. The list must not be empty, since bars pick their chord by
    // a remainder of its size.
    std::vector<int> chords;
    Lead lead;
    Groove groove;
    uint64_t seed;
};

/// A loop being written: notes that run past the end come round to the start.
class Loop {
public:
    // The length must be above zero, because positions are taken modulo the size.
    explicit Loop(size_t length) : b_(length, 0.0f) {}
    size_t size() const { return b_.size(); }
    /// Adds `seconds` of `voice(t)` from `start` seconds on.
    void Add(double start, double seconds, const std::function<double(double)>& voice) {
        // The voice gets its time from the note's own start, while the write position wraps: in a
        // loop of 100 samples, a note of 30 from sample 90 fills 90 to 99 and then 0 to 19.
        const int from = Samples(start);
        const int count = Samples(seconds);
        for (int i = 0; i < count; ++i) {
            const size_t at = static_cast<size_t>(from + i) % b_.size();
            b_[at] += static_cast<float>(voice(TimeOf(i)));
        }
    }
    /// An echo `delay` seconds later at `feedback`, round the loop as well.
    void Echo(double delay, double feedback, double mix) {
        const size_t d = static_cast<size_t>(Samples(delay));
        Buffer wet(b_.size(), 0.0f);
        // On the first pass the opening samples read the end of `wet`, which is still silent. The
        // later passes find it filled, so echoes from the end of the loop carry over into its
        // beginning.
        for (int pass = 0; pass < 3; ++pass) {
            for (size_t i = 0; i < b_.size(); ++i) {
                // The size is added before subtracting, as an unsigned value must not go below
                // zero: for size 100, delay 30 and i = 10 this gives 80.
                const size_t from = (i + b_.size() - d % b_.size()) % b_.size();
                wet[i] = static_cast<float>(b_[from] + feedback * wet[from]);
            }
        }
        // The echo is added after the passes are done, so each pass reads the dry sound.
        for (size_t i = 0; i < b_.size(); ++i) b_[i] += static_cast<float>(mix * wet[i]);
    }
    void MixInto(Buffer& target, double gain) const {
        // `target` must be at least as long as this loop.
        for (size_t i = 0; i < b_.size(); ++i) target[i] += static_cast<float>(gain * b_[i]);
    }

private:
    Buffer b_;
};

double Release(double t, double seconds, double release) {
    // Full level up to `seconds`, then a straight fall to zero over `release`. With 0.5 and 0.1,
    // the level at t = 0.55 is 0.5.
    if (t < 0) return 0;
    return t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds) / release);
}

// ---- Drums -------------------------------------------------------------------

std::function<double(double)> Kick(double depth) {
    // std::function copies its closure, so the state sits behind a shared pointer: copies go on
    // with the same phase, and the lambda can change it without being mutable.
    auto phase = std::make_shared<Phase>();
    return [phase, depth](double t) {
        // The pitch drops fast from 45 + 75 * depth to 45 Hz; at depth 1 it starts at 120 Hz and
        // is near 73 Hz after 35 ms.
        return Sine(phase->Step(45 + 75 * depth * std::exp(-t / 0.035))) * Pluck(t, 0.002, 0.13);
    };
}

std::function<double(double)> NoiseHit(uint64_t seed, Biquad::Kind kind, double hz, double q, double tau) {
    auto noise = std::make_shared<Noise>(seed);
    auto filter = std::make_shared<Biquad>(kind);
    filter->Set(hz, q);
    // The noise runs through the filter at each sample, even when the envelope is low, because
    // both depend on the samples before.
    return [=](double t) { return filter->Process(noise->Bipolar()) * Pluck(t, 0.001, tau); };
}

std::function<double(double)> Snare(uint64_t seed) {
    // A snare is filtered noise with a short 190 Hz tone under it; the tone fades sooner than the
    // noise.
    auto body = NoiseHit(seed, Biquad::Kind::BandPass, 2200, 0.9, 0.07);
    auto phase = std::make_shared<Phase>();
    return [=](double t) { return body(t) * 1.6 + 0.5 * Sine(phase->Step(190)) * Pluck(t, 0.001, 0.04); };
}

std::function<double(double)> Tom(double hz) {
    auto phase = std::make_shared<Phase>();
    // Starts half as high again as `hz` and settles on it: Tom(90) falls from 135 Hz.
    return [=](double t) { return Sine(phase->Step(hz * (1 + 0.5 * std::exp(-t / 0.02)))) * Pluck(t, 0.002, 0.16); };
}

// ---- Pitched voices ----------------------------------------------------------

std::function<double(double)> LeadVoice(Lead lead, double hz, double seconds) {
    // Created on each call, so overlapping notes do not disturb each other's phase or filter.
    // Bell, Steel, Marimba and Celesta leave the filter unused.
    auto phase = std::make_shared<Phase>();
    auto filter = std::make_shared<Biquad>(Biquad::Kind::LowPass);
    switch (lead) {
        case Lead::Bell:  // soft electric piano
            return [=](double t) {
                // The phase is stepped once per sample and the partials are taken as multiples of
                // it; a second Step would raise the pitch.
                const double c = phase->Step(hz);
                return (Sine(c) + 0.3 * Sine(2 * c) * std::exp(-t / 0.2) + 0.15 * Sine(7 * c) * std::exp(-t / 0.03)) *
                       Pluck(t, 0.004, 0.6) * Release(t, seconds, 0.08);
            };
        case Lead::Pluck:  // oud-like: bright saw, quickly darkening
            return [=](double t) {
                // The cutoff falls from 12 times the note's frequency towards twice it, so it is
                // set again for each sample.
                filter->Set(hz * (2.0 + 10.0 * std::exp(-t / 0.06)), 0.9);
                return filter->Process(SoftSaw(phase->Step(hz), 12)) * Pluck(t, 0.002, 0.35) * Release(t, seconds, 0.06);
            };
        case Lead::Steel:  // steel pan: partials 1, 2, 3 with a bright strike
            return [=](double t) {
                const double c = phase->Step(hz);
                return (Sine(c) + 0.5 * Sine(2 * c) * std::exp(-t / 0.3) + 0.25 * Sine(3.01 * c) * std::exp(-t / 0.12)) *
                       Pluck(t, 0.003, 0.45) * Release(t, seconds, 0.1);
            };
        case Lead::Marimba:  // wooden bar: fundamental and a fast fourth partial
            return [=](double t) {
                const double c = phase->Step(hz);
                // `seconds` is not used here: the bar rings out by its own decay, whatever the
                // written length.
                return (Sine(c) + 0.4 * Sine(3.99 * c) * std::exp(-t / 0.03)) * Pluck(t, 0.002, 0.25);
            };
        case Lead::Celesta:  // a music box: high, clear, long
            return [=](double t) {
                const double c = phase->Step(hz * 2);
                // Held for twice the written length. Render allows the length plus 1.2 s, which
                // covers the doubled length and the 0.2 s release for notes of up to 1 s.
                return (Sine(c) + 0.2 * Sine(4 * c) * std::exp(-t / 0.1)) * Pluck(t, 0.002, 0.9) * Release(t, seconds * 2, 0.2);
            };
        case Lead::Brass:  // a saw lead that opens up
            return [=](double t) {
                // The cutoff rises from 1.5 to 4.5 times the note's frequency in the first 50 ms.
                // The vibrato grows over 0.3 s to 0.4 percent either way, so short notes stay
                // nearly straight.
                filter->Set(hz * (1.5 + 3.0 * std::min(1.0, t / 0.05)), 0.8);
                const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
                return filter->Process(SoftSaw(phase->Step(hz * vibrato), 10)) * Window(t, seconds + 0.06, 0.01, 0.08);
            };
    }
    // Reached just for a value outside the enum; such a lead is silent.
    return [](double) { return 0.0; };
}

std::function<double(double)> Bass(double hz, double seconds) {
    auto phase = std::make_shared<Phase>();
    auto filter = std::make_shared<Biquad>(Biquad::Kind::LowPass);
    filter->Set(hz * 4, 0.8);
    return [=](double t) {
        // Both waves share one phase, so they stay locked together and do not beat.
        const double c = phase->Step(hz);
        return filter->Process(0.7 * Triangle(c) + 0.5 * SoftSaw(c, 6)) * Pluck(t, 0.004, 0.4) * Release(t, seconds, 0.04);
    };
}

std::function<double(double)> Pad(double hz, double seconds) {
    auto a = std::make_shared<Phase>();
    auto b = std::make_shared<Phase>();
    auto filter = std::make_shared<Biquad>(Biquad::Kind::LowPass);
    filter->Set(1100, 0.7);
    return [=](double t) {
        // The two saws are 0.3 percent sharp and flat, so they drift against each other: at 200 Hz
        // the fundamentals beat about 1.2 times a second.
        const double v = SoftSaw(a->Step(hz * 1.003), 8) + SoftSaw(b->Step(hz * 0.997), 8);
        return filter->Process(v) * Window(t, seconds + 0.4, 0.35, 0.4);
    };
}

// ---- The song ----------------------------------------------------------------

int NoteOf(const Song& song, int degree, int octave) {
    // Brings any degree into 0 to 6 and moves the rest into the octave, also below zero: degree -2
    // becomes degree 5 one octave down. `octave` counts from the tonic, so with tonic 36 in major,
    // degree -2 at octave 4 is 36 + 36 + 9 = 81.
    const int d = ((degree % 7) + 7) % 7;
    const int o = (degree - d) / 7;
    return song.tonic + 12 * (octave + o) + song.scale[static_cast<size_t>(d)];
}

/// A two-bar motif: (start in beats, length in beats, degree above the chord root).
struct Note {
    double beat;
    double length;
    int degree;
};

std::vector<Note> Motif(Noise& noise) {
    static constexpr double kRhythms[][8] = {
        {0, 1, 1.5, 2, 3, 4, 5.5, 6}, {0, 0.5, 1, 2, 2.5, 4, 5, 6.5}, {0, 1.5, 2, 3, 4, 4.5, 5, 6}};
    // The draws from `noise` happen in a fixed order; one more or one fewer changes the rest of
    // the tune.
    const auto& rhythm = kRhythms[noise.Next() % 3];
    std::vector<Note> motif;
    // Gives 0, 2 or 4: the root, third or fifth of the chord.
    int degree = static_cast<int>(noise.Next() % 3) * 2;  // a chord tone first
    for (int k = 0; k < 8; ++k) {
        const double next = k < 7 ? rhythm[k + 1] : 8.0;
        // A note lasts until the next one, at most 1.5 beats, less a tenth to part them. The last
        // note of the first rhythm starts at 6 with 2 beats left, so it gets 1.5 * 0.9 = 1.35.
        motif.push_back({rhythm[k], std::min(next - rhythm[k], 1.5) * 0.9, degree});
        // Moves by -2 to 2 degrees, so the melody walks without wide leaps; the clamp keeps it
        // within reach of the chord.
        degree += static_cast<int>(noise.Next() % 5) - 2;
        degree = std::clamp(degree, -2, 9);
    }
    return motif;
}

void Drums(const Song& song, Loop& loop, double beat) {
    const int beats = song.bars * 4;
    // Each noise hit raises the seed, so no two in a song start from the same one. A hit added to
    // a groove changes the noise of those after it.
    uint64_t seed = song.seed * 131;
    const auto at = [&](double b) { return b * beat; };
    for (int k = 0; k < beats; ++k) {
        const int inBar = k % 4;
        switch (song.groove) {
            case Groove::Light:
                if (inBar == 0 || inBar == 2) loop.Add(at(k), 0.4, Kick(0.7));
                if (inBar == 1 || inBar == 3) loop.Add(at(k), 0.1, NoiseHit(++seed, Biquad::Kind::BandPass, 3500, 2, 0.02));
                loop.Add(at(k + 0.5), 0.1, NoiseHit(++seed, Biquad::Kind::HighPass, 7000, 0.7, 0.02));
                break;
            case Groove::HandDrum:
                if (inBar == 0) loop.Add(at(k), 0.4, Tom(90));
                if (inBar == 2) loop.Add(at(k + 0.5), 0.4, Tom(90));
                loop.Add(at(k + 0.5), 0.1, NoiseHit(++seed, Biquad::Kind::BandPass, 2800, 3, 0.03));
                if (inBar == 1 || inBar == 3) loop.Add(at(k), 0.3, Tom(240));
                break;
            case Groove::Island:
                if (inBar == 2) loop.Add(at(k), 0.4, Kick(0.8));
                // Four hits a beat, with the one on the half beat ringing longer for the off-beat
                // accent.
                for (double s : {0.0, 0.25, 0.5, 0.75})
                    loop.Add(at(k + s), 0.06, NoiseHit(++seed, Biquad::Kind::HighPass, 6000, 0.7, s == 0.5 ? 0.03 : 0.012));
                if (inBar == 1 || inBar == 3) loop.Add(at(k), 0.2, Snare(++seed));
                break;
            case Groove::Tribal:
                if (inBar == 0 || inBar == 2) loop.Add(at(k), 0.4, Kick(0.9));
                loop.Add(at(k + 0.75), 0.3, Tom(inBar % 2 ? 150 : 200));
                if (inBar == 3) loop.Add(at(k + 0.5), 0.3, Tom(120));
                for (double s : {0.0, 0.25, 0.5, 0.75})
                    loop.Add(at(k + s), 0.05, NoiseHit(++seed, Biquad::Kind::HighPass, 7500, 0.7, 0.01));
                break;
            case Groove::Soft:
                if (inBar == 0) loop.Add(at(k), 0.4, Kick(0.6));
                if (inBar == 2) loop.Add(at(k), 0.3, NoiseHit(++seed, Biquad::Kind::BandPass, 1800, 0.7, 0.12));
                loop.Add(at(k + 0.5), 0.1, NoiseHit(++seed, Biquad::Kind::HighPass, 8000, 0.7, 0.015));
                break;
            case Groove::Rock:
                if (inBar == 0 || inBar == 2) loop.Add(at(k), 0.4, Kick(1.0));
                if (inBar == 2) loop.Add(at(k + 0.5), 0.4, Kick(1.0));
                if (inBar == 1 || inBar == 3) loop.Add(at(k), 0.25, Snare(++seed));
                loop.Add(at(k), 0.08, NoiseHit(++seed, Biquad::Kind::HighPass, 7000, 0.7, 0.03));
                loop.Add(at(k + 0.5), 0.08, NoiseHit(++seed, Biquad::Kind::HighPass, 7000, 0.7, 0.02));
                break;
        }
    }
}

Buffer Render(const Song& song) {
    const double beat = 60.0 / song.bpm;
    // All five loops share this length, as the sums at the end run over it.
    const size_t length = static_cast<size_t>(Samples(song.bars * 4 * beat));
    Loop drums(length), bass(length), pads(length), lead(length), drone(length);

    Drums(song, drums, beat);
    for (int bar = 0; bar < song.bars; ++bar) {
        const int chord = song.chords[static_cast<size_t>(bar) % song.chords.size()];
        const double barStart = bar * 4 * beat;
        // Every other scale degree makes the triad. Each pad is given half a second more than its
        // bar, room for its 0.4 s fade, so chords overlap, and the last one fades into the first
        // bar.
        for (int tone : {0, 2, 4}) pads.Add(barStart, 4 * beat + 0.5, Pad(MidiToHz(NoteOf(song, chord + tone, 2)), 4 * beat));
        // Bass on the chord root, an octave above the drone, root-fifth-octave.
        static constexpr double kBassBeats[] = {0, 1.5, 2, 3, 3.5};
        static constexpr int kBassDegrees[] = {0, 0, 4, 7, 4};
        for (int k = 0; k < 5; ++k) {
            const double start = barStart + kBassBeats[k] * beat;
            // The note is held for 0.45 beat and released within 40 ms, which ends before the 0.6
            // beat rendered here at the tempos below, so it is not cut off with a click.
            bass.Add(start, beat * 0.6, Bass(MidiToHz(NoteOf(song, chord + kBassDegrees[k], 1)), beat * 0.45));
        }
    }
    // The melody: motif A, A again, a new motif B, A; then the same over new chords.
    Noise noise(song.seed);
    // Both motifs come from one noise stream, so `a` has to be drawn before `b`.
    const std::vector<Note> a = Motif(noise);
    const std::vector<Note> b = Motif(noise);
    for (int phrase = 0; phrase * 2 < song.bars; ++phrase) {
        const std::vector<Note>& motif = phrase % 4 == 2 ? b : a;
        // A phrase keeps the chord of its first bar for both bars. With chords {0, 5, 3, 4} the
        // melody sits on 0 and 3 in turn, while pads and bass also play 5 and 4.
        const int chord = song.chords[static_cast<size_t>(phrase * 2) % song.chords.size()];
        const double phraseStart = phrase * 8 * beat;
        for (const Note& n : motif) {
            // Every fourth phrase rests for its second bar, so the tune breathes.
            if (phrase % 4 == 3 && n.beat >= 4) continue;
            const double hz = MidiToHz(NoteOf(song, chord + n.degree, 4));
            // The extra 1.2 s leaves room for the sound to ring out past the written length.
            lead.Add(phraseStart + n.beat * beat, n.length * beat + 1.2, LeadVoice(song.lead, hz, n.length * beat));
        }
    }
    lead.Echo(beat * 0.75, 0.3, 0.35);
    // The drone: the tonic held low through the whole track, a whole number of cycles long.
    const double cycles = std::round(MidiToHz(song.tonic) * song.bars * 4 * beat);
    // Tunes the drone by a hair so that it ends where it began. For tonic 36 over 38.4 s, about
    // 2511.6 cycles round to 2512, which moves 65.406 Hz to 65.417 Hz.
    const double hz = cycles / (song.bars * 4 * beat);
    // Written once for the whole length and computed straight from t, so it needs no phase of its
    // own.
    drone.Add(0, song.bars * 4 * beat, [hz](double t) { return Sine(hz * t); });

    Buffer out(length, 0.0f);
    drums.MixInto(out, 0.9);
    bass.MixInto(out, 0.45);
    pads.MixInto(out, 0.07);
    lead.MixInto(out, 0.32);
    drone.MixInto(out, 0.22);
    return out;
}

// Semitones above the tonic for degrees 0 to 6; NoteOf adds the octaves.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};

// Tempos that make a beat a whole number of samples; 16 bars of 4/4 is 30 to 39 s.
Buffer Menu() { return Render({100, 16, 36, kMajor, {0, 5, 3, 4}, Lead::Bell, Groove::Light, 11}); }
Buffer Desert() { return Render({112, 16, 38, kPhrygianDominant, {0, 1, 0, 6}, Lead::Pluck, Groove::HandDrum, 23}); }
Buffer Beach() { return Render({108, 16, 41, kMajor, {0, 3, 4, 3}, Lead::Steel, Groove::Island, 37}); }
Buffer Jungle() { return Render({126, 16, 45, kMinor, {0, 5, 6, 0}, Lead::Marimba, Groove::Tribal, 41}); }
Buffer Snow() { return Render({105, 16, 40, kMinor, {0, 5, 2, 6}, Lead::Celesta, Groove::Soft, 53}); }
// Twenty bars make ten phrases, with the second motif in the third and seventh, so the last two
// phrases before the loop point both play the first motif.
Buffer Mountain() { return Render({135, 20, 43, kDorian, {0, 6, 5, 6}, Lead::Brass, Groove::Rock, 67}); }

}  // namespace

const std::vector<MusicRecipe>& MusicRecipes() {
    // The entries name the functions and do not call them, so building the list renders no music.
    // Each frequency repeats the tonic given to the song's Render call, and the two must be
    // changed together.
    static const std::vector<MusicRecipe> recipes = {
        {"Menu", MidiToHz(36), Menu},         {"Desert", MidiToHz(38), Desert}, {"Beach", MidiToHz(41), Beach},
        {"Jungle", MidiToHz(45), Jungle},     {"Snow", MidiToHz(40), Snow},     {"Mountain", MidiToHz(43), Mountain},
    };
    return recipes;
}
