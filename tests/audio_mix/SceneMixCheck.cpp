// Reads the mix the game's audio test scene wrote into SDL's disk driver and checks
// it: sound reached the device, nothing clipped, the engine and tyre loops sound
// from the start to the end, and the effects stand out above the loops.
//
// The scene's pacing follows the wall clock and the disk driver writes at its own
// pace, so windows are placed with wide margins: the lead-in is measured well
// inside the loops-alone stretch, the tail shortly before the device closed.
#include <algorithm>
#include <cstdio>
#include <string>

#include "MixAnalysis.h"
#include "testscenes/AudioTestScene.h"

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what.c_str());
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_scene_check MIX.raw\n");
        return 2;
    }
    const std::vector<int16_t> s = mix::ReadMix(argv[1]);
    std::printf("mix: %.2f s\n", double(s.size()) / mix::kSecond);
    size_t start = mix::FirstSound(s);
    if (start >= s.size()) {
        std::printf("FAILED: the mix is silent (or missing)\n");
        return 1;
    }
    start -= start % mix::kChannels;
    const double played = AudioTestTiming::loopsAlone + 16 * AudioTestTiming::effectSpacing + AudioTestTiming::tail;
    if (s.size() - start < mix::Samples(played * 0.7)) {
        std::printf("FAILED: only %.2f s of sound, the scene plays about %.1f s\n",
                    double(s.size() - start) / mix::kSecond, played);
        return 1;
    }

    const int peak = mix::Peak(s, 0, s.size());
    std::printf("peak: %.3f of full scale\n", peak / 32768.0);
    Expect(peak < 32767, "a sample clips");

    // The loops alone, from a little after they began to well before the first effect.
    const size_t leadFrom = start + mix::Samples(0.1);
    const size_t leadCount = mix::Samples(AudioTestTiming::loopsAlone * 0.5);
    const size_t leadEnd = leadFrom + leadCount;
    const size_t window = mix::Samples(0.05);
    double baseline = 0;
    for (size_t at = leadFrom; at + window <= leadEnd; at += window) baseline = std::max(baseline, mix::Rms(s, at, window));
    const double leadRms = mix::Rms(s, leadFrom, leadCount);
    const double leadEngine = mix::EngineScore(s, leadFrom, leadCount);
    const double leadTire = mix::TireScore(s, leadFrom, leadCount);
    std::printf("loops alone: rms %.3f, loudest 50 ms %.3f, engine score %.1f, tyre score %.1f\n", leadRms, baseline,
                leadEngine, leadTire);
    Expect(leadRms > 0.02, "the loops are barely audible");
    Expect(leadEngine > 100, "the engine loop cannot be found in the lead-in");
    Expect(leadTire > 15, "the tyre loop cannot be found in the lead-in");

    // The effects: stretches clearly louder than the loops ever are alone.
    double loudest = 0;
    double loudSeconds = 0;
    for (size_t at = leadEnd; at + window <= s.size(); at += window) {
        const double rms = mix::Rms(s, at, window);
        loudest = std::max(loudest, rms);
        if (rms > 1.5 * baseline) loudSeconds += 0.05;
    }
    std::printf("effects: loudest 50 ms %.3f, %.2f s above 1.5 x the loops\n", loudest, loudSeconds);
    Expect(loudest > 2.0 * baseline, "no effect stands out above the loops");
    Expect(loudSeconds > 1.0, "the effects stand out for too short a time");

    // The tail, after the effects have ended: the loops still sound as before.
    const size_t tailFrom = s.size() - mix::Samples(0.8);
    const size_t tailCount = mix::Samples(0.5);
    const double tailRms = mix::Rms(s, tailFrom, tailCount);
    const double tailEngine = mix::EngineScore(s, tailFrom, tailCount);
    const double tailTire = mix::TireScore(s, tailFrom, tailCount);
    std::printf("loops at the end: rms %.3f, engine score %.1f, tyre score %.1f\n", tailRms, tailEngine, tailTire);
    Expect(tailRms > 0.6 * leadRms && tailRms < 1.6 * leadRms, "the end is not the loops alone at their level");
    Expect(tailEngine > 100, "the engine loop cannot be found at the end");
    Expect(tailTire > 15, "the tyre loop cannot be found at the end");

    std::printf(failures ? "the mix does not sound right\n" : "the mix sounds right\n");
    return failures ? 1 : 0;
}
