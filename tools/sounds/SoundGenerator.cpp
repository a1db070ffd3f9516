// Writes the game's sound clips as 16-bit mono WAV files, and its music tracks as
// compact IMA ADPCM ones:
//   sound_generator <clip folder> [<music folder>]
// The output is the same on every run and every machine.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImaAdpcm.h"
#include "MusicRecipes.h"
#include "SoundRecipes.h"

namespace {

void Put16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xff));
}

/// Writes `bytes` beside the target and renames, so a failed run never leaves half a file.
bool WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    return !ec;
}

bool MakeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) std::fprintf(stderr, "sound_generator: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return !ec;
}

bool WriteWav(const std::filesystem::path& file, const synth::Buffer& samples) {
    // Written beside the target and renamed, so a failed run never leaves half a file.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        if (!out) return false;
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, 1);  // mono
        Put32(out, synth::kRate);
        Put32(out, synth::kRate * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (float s : samples) {
            const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: sound_generator <clip folder> [<music folder>]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!MakeFolder(folder)) return 1;
    for (const SoundRecipe& recipe : SoundRecipes()) {
        synth::Buffer samples = recipe.make();
        if (!recipe.loop) synth::FadeEnds(samples);
        synth::Normalize(samples, recipe.peak);
        const std::filesystem::path file = folder / (std::string(recipe.name) + ".wav");
        if (!WriteWav(file, samples)) {
            std::fprintf(stderr, "sound_generator: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    if (argc < 3) return 0;
    const std::filesystem::path music = argv[2];
    if (!MakeFolder(music)) return 1;
    for (const MusicRecipe& recipe : MusicRecipes()) {
        synth::Buffer samples = recipe.make();
        synth::Normalize(samples, kMusicPeak);
        const std::filesystem::path file = music / (std::string(recipe.name) + ".wav");
        if (ImaAdpcmSamplesPerBlock(samples.size()) == 0) {
            // Padding would play at every turn of the loop: a gap and a click.
            std::fprintf(stderr, "sound_generator: %s is %zu samples, which no ADPCM block size divides\n",
                         recipe.name, samples.size());
            return 1;
        }
        if (!WriteBytes(file, ImaAdpcmWav(samples, synth::kRate))) {
            std::fprintf(stderr, "sound_generator: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
