/*
 * Checks the plain mesh format, which stores each vertex array as it is: what is serialized reads
 * back equal, and damaged bytes or values give a null mesh and a logged reason. The byte tests
 * work on strings in memory, patching a good one at known offsets. The value tests go through real
 * files in a temporary folder, since the log line has to name the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "platform/base/Log.h"
#include "platform/render/MeshFile.h"
#include "support/TempStore.h"
#include "platform/render/Primitives.h"

namespace {

TEST(MeshFile, RoundTripsEveryArray) {
    const MeshHandle box = Primitives::RoundedBox({1, 2, 3}, 0.2f, 2, Color(0.1f, 0.2f, 0.3f, 0.4f));
    auto back = ParseMeshBytes(SerializeMesh(*box), "box");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->positions, box->positions);
    EXPECT_EQ(back->normals, box->normals);
    EXPECT_EQ(back->colors, box->colors);
    EXPECT_EQ(back->uvs, box->uvs);
    EXPECT_EQ(back->indices, box->indices);
    // Normals, colours and texture coordinates are optional: an absent array comes back empty and
    // is not filled with defaults.
    MeshData bare;  // only positions and indices
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.indices = {0, 1, 2};
    auto bareBack = ParseMeshBytes(SerializeMesh(bare), "bare");
    ASSERT_TRUE(bareBack);
    EXPECT_TRUE(bareBack->normals.empty());
    EXPECT_EQ(bareBack->triangleCount(), 1u);
}

TEST(MeshFile, BadBytesAreRefusedWithTheReason) {
    MeshData tri;
    tri.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.indices = {0, 1, 2};
    const std::string good = SerializeMesh(tri);
    // The counts follow eight bytes of magic. The cases below patch count 0 for the positions, 1
    // for the normals and 4 for the indices.
    auto patchCount = [&](int which, uint32_t value) {
        std::string b = good;
        std::memcpy(b.data() + 8 + 4 * which, &value, 4);
        return b;
    };
    std::string pastVertices = good;
    const uint32_t nine = 9;
    // The indices are the last array, so the final four bytes are the last index. It becomes 9 in
    // a mesh of three vertices.
    std::memcpy(pastVertices.data() + pastVertices.size() - 4, &nine, 4);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a mesh file"},
        {"wrong magic", "PNG\x0d\x0a\x1a\x0a junk", "not a mesh file"},
        {"header cut", good.substr(0, 12), "cut short"},
        {"arrays cut", good.substr(0, good.size() - 2), "shorter than its counts"},
        {"huge count", patchCount(0, 0xFFFFFFF0u), "shorter than its counts"},
        {"normals of another length", patchCount(1, 2), "shorter than its counts"},
        {"indices not in threes", patchCount(4, 2), "do not match"},
        {"index past the vertices", pastVertices, "points past"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(ParseMeshBytes(c.bytes, c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
    }
}

TEST(MeshFile, NonFiniteOrAbsurdValuesAreRefusedWithALineNamingTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // Spoils one value of a sound triangle, so each refusal has a single cause.
        std::function<void(MeshData&)> damage;
        const char* reason;
    };
    // 1e38 is still a finite float, so it passes a check for NaN and infinity and needs a range
    // check of its own.
    const Case cases[] = {
        {"nan position", [&](MeshData& m) { m.positions[1].y = nan; }, "non-finite position at vertex 1"},
        {"infinite position", [&](MeshData& m) { m.positions[2].x = -inf; }, "non-finite position at vertex 2"},
        {"far position", [](MeshData& m) { m.positions[0].z = 1e38f; }, "absurd position at vertex 0"},
        {"nan normal", [&](MeshData& m) { m.normals[0].x = nan; }, "non-finite normal"},
        {"nan uv", [&](MeshData& m) { m.uvs[2].y = nan; }, "non-finite texture coordinate"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        MeshData tri;
        tri.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        tri.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        tri.uvs = {{0, 0}, {1, 0}, {0, 1}};
        tri.indices = {0, 1, 2};
        c.damage(tri);
        const std::string file = folder.File(std::string(c.name) + ".mesh");
        // The writer accepts the damaged mesh, which leaves the refusal to the loader under test.
        ASSERT_TRUE(WriteMeshFile(tri, file));
        LogCapture log;
        EXPECT_EQ(MeshAsset::LoadFromFile(file), nullptr) << c.name;
        // Exactly one line for each file, however many checks the loader makes.
        EXPECT_EQ(log.Count(file), 1) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
    }
    // The stages' own reach (the shortcut pieces 5000 to the side) loads.
    MeshData far;
    // These coordinates set the other side of the range check: values of several thousand are real
    // content and must load.
    far.positions = {{-5020, 0, 0}, {-4980, 0, 0}, {-5000, 0, 3000}};
    far.indices = {0, 1, 2};
    ASSERT_TRUE(WriteMeshFile(far, folder.File("far.mesh")));
    EXPECT_NE(MeshAsset::LoadFromFile(folder.File("far.mesh")), nullptr);
}

}  // namespace
