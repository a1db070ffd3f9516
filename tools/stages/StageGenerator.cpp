// Builds the game's fifty stages and twenty-five shortcut pieces from their recipes:
//   stage_generator <recipe folder> <asset folder>
// Writes Prefabs/Stages/Stage<n>.json, Prefabs/Shortcut/Shortcut_<Theme>_0<n>.json, their
// meshes (one pack per stage, Meshes/<name>.meshpack; the shared props in Meshes/Props/)
// and the track materials. The output is the same on every run.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Recipe.h"
#include "StageWriter.h"
#include "Theme.h"
#include "TrackLayout.h"

namespace fs = std::filesystem;
using namespace stagegen;

namespace {

constexpr int kStageCount = 50;
/// Meshes every stage shares stay files of their own; a stage's own go into its pack.
constexpr std::string_view kSharedMeshes = "Meshes/Props/";
const char* const kThemes[5] = {"Desert", "Beach", "Jungle", "Snow", "Mountain"};

bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    return !ec;
}

void PutCount(std::string& out, size_t n) {
    const auto v = uint32_t(n);
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

/// The engine's mesh pack (platform/render/MeshPack.h): magic, count, then name and bytes of each.
std::string PackBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out("DHPACK1\0", 8);
    PutCount(out, entries.size());
    for (const auto& [name, bytes] : entries) {
        PutCount(out, name.size());
        out += name;
        PutCount(out, bytes.size());
        out += bytes;
    }
    return out;
}

class Generator {
public:
    Generator(fs::path recipes, fs::path assets) : recipes_(std::move(recipes)), assets_(std::move(assets)) {
        sink_ = [this](const std::string& path, const MeshBuilder& mesh) {
            if (!written_.insert(path).second) return path;
            if (!path.starts_with(kSharedMeshes)) {
                // A stage's own mesh goes into the stage's pack (see the engine's MeshPack.h).
                std::string bytes;
                if (!mesh.Encode(bytes)) {
                    Fail(path + " cannot be written compact (not whole triangles and quads, or beyond 16,000 units)");
                } else {
                    pack_.emplace_back(path.substr(path.find_last_of('/') + 1), std::move(bytes));
                }
                return path;
            }
            const fs::path file = assets_ / (path + ".mesh");
            fs::create_directories(file.parent_path());
            if (!mesh.Write(file.string())) Fail("cannot write " + file.string());
            return path;
        };
    }

    bool Run() {
        fs::create_directories(assets_ / "Materials/Stage");
        WriteShared(sink_, (assets_ / "Materials").string());
        for (int stage = 1; stage <= kStageCount; ++stage)
            Build("Stage" + std::to_string(stage), ThemeOfStage(stage), false, uint32_t(stage) * 2654435761u,
                  assets_ / "Prefabs/Stages");
        for (int t = 0; t < 5; ++t)
            for (int n = 1; n <= 5; ++n)
                Build("Shortcut_" + std::string(kThemes[t]) + "_0" + std::to_string(n), kThemes[t], true,
                      uint32_t(1000 + t * 10 + n) * 2246822519u, assets_ / "Prefabs/Shortcut");
        return !failed_;
    }

private:
    void Build(const std::string& name, const std::string& bandTheme, bool shortcut, uint32_t seed, const fs::path& folder) {
        const fs::path file = recipes_ / (name + ".recipe");
        std::string text, error;
        if (!ReadText(file, text)) return Fail(file.string() + ": missing");
        Recipe recipe;
        recipe.name = name;
        recipe.theme = bandTheme;
        if (!ParseRecipe(text, recipe, error)) return Fail(file.string() + ": " + error);
        Theme theme;
        if (!FindTheme(recipe.theme, theme)) return Fail(file.string() + ": unknown theme " + recipe.theme);
        TrackLayout layout;
        if (!LayOut(recipe, shortcut, settings_.flight, settings_.finish, layout, error)) return Fail(file.string() + ": " + error);
        size_t triangles = 0;
        pack_.clear();
        const auto json = BuildTemplate(recipe, layout, theme, shortcut, seed, settings_, sink_, triangles);
        // Meshes of an older build, one file each, would be found before the pack.
        std::error_code ignored;
        fs::remove_all(assets_ / "Meshes" / name, ignored);
        if (!WriteText(assets_ / ("Meshes/" + name + ".meshpack"), PackBytes(pack_)))
            return Fail("cannot write the meshes of " + name);
        if (!WriteText(folder / (name + ".json"), json.dump(1) + "\n")) return Fail("cannot write " + name);
    }

    void Fail(const std::string& message) {
        std::fprintf(stderr, "stage_generator: %s\n", message.c_str());
        failed_ = true;
    }

    fs::path recipes_, assets_;
    WriteSettings settings_;
    MeshSink sink_;
    std::set<std::string> written_;
    std::vector<std::pair<std::string, std::string>> pack_;  // the stage's meshes: name, bytes
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stage_generator <recipe folder> <asset folder>\n");
        return 2;
    }
    Generator generator(argv[1], argv[2]);
    return generator.Run() ? 0 : 1;
}
