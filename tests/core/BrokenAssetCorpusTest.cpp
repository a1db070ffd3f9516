// A corpus of broken asset folders, each made by the test from the built one: the
// game starts on every one, says what is broken, and keeps the player's progress.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "core/CorpusCases.h"
#include "core/DataErrorScreen.h"
#include "core/StartedGame.h"
#include "core/UserData.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/render/MeshFile.h"
#include "platform/scene/Engine.h"
#include "race/LevelController.h"
#include "support/TempStore.h"

namespace {

namespace fs = std::filesystem;

/// The built asset folder seen through links (a folder of its own per case), so that
/// a case can break files of it without touching the build's own copy.
class AssetOverlay {
public:
    explicit AssetOverlay(const fs::path& source) : source_(source) {
        // The walk gives a folder before what lies inside it, so the parent of a nested link is
        // already there when the link is made.
        for (const auto& entry : fs::recursive_directory_iterator(source_)) {
            const fs::path relative = fs::relative(entry.path(), source_);
            if (entry.is_directory()) {
                fs::create_directories(root() / relative);
            } else {
                fs::create_symlink(entry.path(), root() / relative);
            }
        }
    }
    fs::path root() const { return folder_.path() / "assets"; }
    void Remove(const std::string& relative) {
        // Deletes the link itself and not the file it points to. A name that does not exist is no
        // error.
        fs::remove(root() / relative);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        // The link has to go first: opening it for writing would follow it and overwrite the built
        // file. After this, a plain file stands in its place.
        Remove(relative);
        WriteBytes((root() / relative).string(), bytes);
    }
    // Reads the source folder and not the overlay, so a damage starts from the whole file even
    // when the overlay's copy is already broken.
    std::string Built(const std::string& relative) const { return ReadBytes((source_ / relative).string()); }

private:
    TempFolder folder_;
    fs::path source_;
};

using Damage = std::function<void(AssetOverlay&)>;

Damage Missing(std::vector<std::string> files) {
    // The list is captured by value because the damage runs much later than this call, inside the
    // test.
    return [files](AssetOverlay& a) {
        for (const std::string& f : files) a.Remove(f);
    };
}
Damage Missing(const std::string& file) { return Missing(std::vector<std::string>{file}); }
Damage Holding(const std::string& file, std::string bytes) {
    return [file, bytes](AssetOverlay& a) { a.Write(file, bytes); };
}
// A run of 3000 equal bytes, then a tail whose brackets and quote are never closed.
Damage Garbage(const std::string& file) { return Holding(file, std::string(3000, '\x9c') + "\x01\x02{[\"oops"); }
Damage CutInHalf(const std::string& file) {
    return [file](AssetOverlay& a) {
        const std::string built = a.Built(file);
        // The size is halved with integer division: 101 bytes leave the first 50.
        a.Write(file, built.substr(0, built.size() / 2));
    };
}
Damage NestedDeep(const std::string& file) {
    // The brackets balance, 200000 opened and 200000 closed, so the depth is what a parser has to
    // refuse. One that calls itself for each level without a limit could run out of stack.
    return Holding(file, "{\"name\": \"X\", \"children\": " + std::string(200000, '[') + std::string(200000, ']') + "}");
}
/// Rewrites one entry of a stage's mesh pack (Meshes/Stage3.meshpack holds the mesh
/// "Meshes/Stage3/Road00" as its entry "Road00"); `damage` turns the entry's mesh into
/// the bytes to store in its place.
Damage PackEntry(const std::string& meshPath, std::function<std::string(MeshData)> damage) {
    return [meshPath, damage](AssetOverlay& a) {
        // The path must contain a slash: what precedes the last one names the pack, what follows
        // it names the entry.
        const auto slash = meshPath.find_last_of('/');
        const std::string packFile = meshPath.substr(0, slash) + ".meshpack";
        const std::string entry = meshPath.substr(slash + 1);
        const std::string built = a.Built(packFile);
        auto readU32 = [&](size_t at) {
            uint32_t v = 0;
            // Lengths follow names of varying size and need not be aligned, so they are copied out
            // and not read through a pointer cast.
            std::memcpy(&v, built.data() + at, sizeof v);
            return v;
        };
        auto writeU32 = [](std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
        ASSERT_GE(built.size(), 12u) << packFile;
        // The first 12 bytes are carried over unchanged, with the number of entries at offset 8.
        // The loop writes as many entries as it reads, so that number stays right.
        std::string out = built.substr(0, 12);
        bool found = false;
        // Each entry is a name length, the name, a mesh length and the mesh bytes. For a first
        // entry Road00 with 100 bytes: the name length is at 12, the name at 16, the mesh length
        // at 22, the bytes at 26, and the next entry starts at 126.
        for (size_t pos = 12, i = 0; i < readU32(8); ++i) {
            const uint32_t nameLength = readU32(pos);
            const std::string name = built.substr(pos + 4, nameLength);
            pos += 4 + nameLength;
            const uint32_t length = readU32(pos);
            std::string bytes = built.substr(pos + 4, length);
            pos += 4 + length;
            if (name == entry) {
                // The entry must be a readable mesh before it is damaged; otherwise the case would
                // not show the effect of its own damage.
                auto mesh = ParseMeshBytes(bytes, meshPath);
                ASSERT_NE(mesh, nullptr) << meshPath;
                bytes = damage(*mesh);
                found = true;
            }
            writeU32(out, nameLength);
            out += name;
            // The new length is written, not the old one. A shortened mesh thus leaves the pack's
            // layout whole, and the entries after it can still be found.
            writeU32(out, static_cast<uint32_t>(bytes.size()));
            out += bytes;
        }
        // A misspelt name would copy the pack unaltered and the case would break nothing. A failed
        // assertion leaves just this function, before the write.
        ASSERT_TRUE(found) << meshPath << " is not in " << packFile;
        a.Write(packFile, out);
    };
}
/// A stage mesh whose first vertex lies at `value` (not a number, or absurdly far).
Damage MeshAt(const std::string& meshPath, float value) {
    return PackEntry(meshPath, [value](MeshData mesh) {
        // The mesh comes in by value, so this changes a copy. at() throws if the mesh has no
        // vertices.
        mesh.positions.at(0).x = value;
        return SerializeMesh(mesh);
    });
}
/// A stage mesh whose bytes stop half way.
Damage MeshCutInHalf(const std::string& meshPath) {
    return PackEntry(meshPath, [](MeshData mesh) {
        const std::string bytes = SerializeMesh(mesh);
        return bytes.substr(0, bytes.size() / 2);
    });
}

// The screen a case must end on: the menu if the game can go on, the data error screen if it
// can't.
enum class Shows { Menu, DataError };

// The name also becomes the test's name, with an underscore for each character that is not a
// letter or digit, so two cases must still differ after that.
struct AssetCase {
    const char* name;
    Damage damage;
    /// A fragment of the line that says what is broken ("" when nothing need be said).
    std::string said;
    Shows shows = Shows::Menu;
};

// File names relative to the asset folder, with their extension, as AssetOverlay::Remove needs
// them.
std::vector<std::string> AllShortcutPieces() {
    std::vector<std::string> files;
    for (const char* theme : {"Desert", "Beach", "Jungle", "Snow", "Mountain"})
        for (int n = 1; n <= 5; ++n) files.push_back("Prefabs/Shortcut/Shortcut_" + std::string(theme) + "_0" + std::to_string(n) + ".json");
    return files;
}

std::vector<std::string> AllSounds() {
    std::vector<std::string> files;
    // Listed from the built folder, so a sound added there is covered without a change here.
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_ASSET_DIR) / "Audio/SFX"))
        files.push_back("Audio/SFX/" + entry.path().filename().string());
    return files;
}

const std::vector<AssetCase>& Cases() {
    // Built once, on the first call, and kept until the program ends. A test holds just an index
    // into this list, so the count, the test names and the test bodies must all see the same
    // order.
    static const std::vector<AssetCase> all = [] {
    const std::string nan = "non-finite";
    const std::vector<AssetCase> cases = {
        // Car models, paints and materials: stand-ins, the game plays on.
        {"a car model missing", Missing("Prefabs/Cars/Car3.json"), "no Template at 'Prefabs/Cars/Car3'"},
        {"a car model of garbage", Garbage("Prefabs/Cars/Car3.json"), "Prefabs/Cars/Car3.json: malformed JSON"},
        {"the first car model missing", Missing("Prefabs/Cars/Car0.json"), "car model 0 is missing"},
        {"a car model nested deep", NestedDeep("Prefabs/Cars/Car2.json"), "nested deeper than 128"},
        {"a car model that is a list", Holding("Prefabs/Cars/Car4.json", "[1, 2, 3]"), "Car4.json: /: expected an object"},
        {"a paint missing", Missing("Materials/PaintRed.mat.json"), "no Material at 'Materials/PaintRed'"},
        {"a paint of garbage", Garbage("Materials/PaintBlue.mat.json"), "PaintBlue.mat.json"},
        {"a paint nested deep", NestedDeep("Materials/PaintGreen.mat.json"), "nested deeper than 128"},
        {"a paint with an unknown key", Holding("Materials/PaintWhite.mat.json", R"({"color": "#ffffff", "shine": 3})"), "shine"},
        {"a car part material missing", Missing("Materials/Cars/Glass.mat.json"), "no Material at 'Materials/Cars/Glass'"},
        {"the stages' material missing", Missing("Materials/Stage/Vertex.mat.json"), "no Material at 'Materials/Stage/Vertex'"},
        {"the tyre material cut", CutInHalf("Materials/Cars/Tyre.mat.json"), "Tyre.mat.json"},
        // Sounds: silence in their place.
        {"a sound missing", Missing("Audio/SFX/Coin.wav"), "sound Audio/SFX/Coin is missing"},
        {"a sound of garbage", Garbage("Audio/SFX/Accept.wav"), "Accept.wav"},
        {"a sound cut in half", CutInHalf("Audio/SFX/Win.wav"), ""},  // what is there still plays
        {"the engine loop missing", Missing("Audio/SFX/Car.wav"), "sound Audio/SFX/Car is missing"},
        {"every sound missing", Missing(AllSounds()), "plays as silence"},
        // Sprites and the font: the missing-image check, plain quads, no text.
        {"the UI atlas index missing", Missing("Sprites/UI.atlas"), "Sprites/UI is missing"},
        {"the UI picture missing", Missing("Sprites/UI.png"), "no readable picture"},
        {"the UI picture of garbage", Garbage("Sprites/UI.png"), "no readable picture"},
        {"the UI index of garbage", Garbage("Sprites/UI.atlas"), "bad sprite line"},
        {"the menu picture cut", CutInHalf("Sprites/Menu.png"), "Menu"},
        {"the theme pictures' index empty", Holding("Sprites/Environments.atlas", ""), "not in the atlas Sprites/Environments"},
        {"the font missing", Missing("Fonts/DejaVuSans.ttf"), "Fonts/DejaVuSans is missing"},
        {"the font of garbage", Garbage("Fonts/DejaVuSans.ttf"), "not a readable TrueType font"},
        // Effects, names, screens of the menu.
        {"a coin effect missing", Missing("Prefabs/VFX/Get_Coin.json"), ""},
        {"an effect of garbage", Garbage("Prefabs/VFX/Car_Explode.json"), "Car_Explode.json"},
        {"the names list missing", Missing("Name.txt"), ""},
        {"the names list of garbage", Garbage("Name.txt"), ""},
        {"the shop screen missing", Missing("Prefabs/UI/Shop.json"), "Shop"},
        {"the win screen nested deep", NestedDeep("Prefabs/UI/Win.json"), "nested deeper than 128"},
        {"the settings screen a list", Holding("Prefabs/UI/Settings.json", "[]"), "Settings.json"},
        // Stages, shortcut pieces and meshes: another stage, shut portals.
        {"the stage missing", Missing("Prefabs/Stages/Stage3.json"), "Stage3"},
        {"the stage of garbage", Garbage("Prefabs/Stages/Stage3.json"), "Stage3.json: malformed JSON"},
        {"the stage nested deep", NestedDeep("Prefabs/Stages/Stage3.json"), "Stage3.json: nested deeper than 128"},
        {"a stage mesh not a number", MeshAt("Meshes/Stage3/Road00", std::numeric_limits<float>::quiet_NaN()), nan},
        {"a stage mesh absurdly far", MeshAt("Meshes/Stage3/Road00Surface", 1e38f), "absurd position"},
        {"a stage mesh cut", MeshCutInHalf("Meshes/Stage3/Lanes"), "shorter than its counts"},
        {"a shortcut piece missing", Missing("Prefabs/Shortcut/Shortcut_Desert_03.json"), ""},
        {"every shortcut piece missing", Missing(AllShortcutPieces()), "entry portal(s) are closed"},
        // What the game cannot run without: the player is told on screen.
        {"the start scene missing", Missing("Scenes/Main.json"), "Scenes/Main", Shows::DataError},
        {"the start scene nested deep", NestedDeep("Scenes/Main.json"), "nested deeper than 128", Shows::DataError},
        {"the player car missing", Missing("Prefabs/Cars/PlayerCar.json"), "PlayerCar", Shows::DataError},
        {"the shared coin mesh of garbage", Garbage("Meshes/Props/Coin.mesh"), "not a mesh file", Shows::DataError},
        {"the stage and stage 1 missing", Missing(std::vector<std::string>{"Prefabs/Stages/Stage3.json", "Prefabs/Stages/Stage1.json"}),
         "No stage could be built", Shows::DataError},
    };
    return cases;
    }();
    return all;
}

TEST(BrokenAssetCorpus, HoldsAtLeastFortyCases) { EXPECT_GE(Cases().size(), 40u); }

class BrokenAssets : public ::testing::TestWithParam<size_t> {};

TEST_P(BrokenAssets, TheGameStartsSaysWhatIsBrokenAndKeepsTheProgress) {
    const AssetCase& c = Cases()[GetParam()];
    UserData progress;
    // Level 3 ties the progress to the cases that break Stage3: the damaged stage is the one this
    // player would be on.
    progress.level = 3;
    progress.money = 777;
    progress.totalSkin = 2;
    // Declared outside the block below so that the linked folder outlives the run that reads it.
    AssetOverlay assets(GAME_ASSET_DIR);
    {
        c.damage(assets);
        TempFolder folder;
        const std::string store = folder.File("settings.db");
        {
            // The engine lives in its own block and the store is closed by hand, so the first run
            // is over before StartedGame opens the same file.
            Engine earlierRun;  // the run that saved the progress
            ASSERT_TRUE(PlayerPrefs::Open(store));
            progress.Save();
            PlayerPrefs::SetInt("SaveSkinBought2", 1);
            ASSERT_TRUE(PlayerPrefs::Close());
        }

        std::string said;
        {
            StartedGame run(store, assets.root().string());
            ASSERT_TRUE(run.started());
            said = run.said();
            if (c.shows == Shows::Menu) {
                EXPECT_TRUE(run.menuShown()) << "the game reached its menu";
                EXPECT_FALSE(run.errorShown());
                ASSERT_NE(run.game(), nullptr);
                EXPECT_TRUE(run.game()->LevelController) << "a stage stands behind the menu";
                // The level stays 3 even in cases where Stage3 can't be built and another stage
                // stands behind the menu.
                EXPECT_EQ(run.game()->Level(), 3);
                EXPECT_EQ(run.game()->Money(), 777);
            } else {
                EXPECT_TRUE(run.errorShown()) << "the player is told the data is damaged";
            }
        }
        if (!c.said.empty()) {
            EXPECT_NE(said.find(c.said), std::string::npos) << "the log says \"" << c.said << "\":\n" << said.substr(0, 3000);
        }
        // The progress is what it was, however broken the assets.
        EXPECT_EQ(ReadCommitted(store, "_data"), progress.ToJson());
        EXPECT_EQ(ReadCommitted(store, "SaveSkinBought2"), "1");
    }
}

INSTANTIATE_CORPUS(BrokenAssets, Cases);

}  // namespace
