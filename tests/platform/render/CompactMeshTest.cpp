// The compact mesh form of the generated stages and the per-stage mesh packs: what is
// written reads back as the same mesh (exactly where cars collide), and bad bytes are
// refused with the reason, through the one reader of mesh bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/data/MeshCodec.h"
#include "platform/data/Resources.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/Engine.h"
#include "support/TempStore.h"

namespace {

// Appends one triangle or quad, chosen by the number of corners: four make a quad, and otherwise
// the first three are used. Each primitive gets its own vertices, even where corners coincide,
// with one colour and one normal for all of them. The codec tests depend on this layout.
void AddPrimitive(MeshData& m, std::initializer_list<Vec3> corners, const Color& colour, const Vec3* normal = nullptr) {
    // Taken before the corners are added, so the indices below point at this primitive's own
    // vertices.
    const auto base = uint32_t(m.positions.size());
    const std::vector<Vec3> p(corners);
    const Vec3 n = normal ? *normal
                          : (p.size() == 4 ? MeshCodec::QuadNormal(p[0], p[1], p[2], p[3])
                                           : MeshCodec::TriangleNormal(p[0], p[1], p[2]));
    for (const Vec3& c : p) {
        m.positions.push_back(c);
        m.normals.push_back(n);
        m.colors.push_back(colour);
    }
    if (p.size() == 4) {
        // The quad is split along the diagonal from its first to its third corner. With base 4 the
        // indices are 4, 5, 6 and 4, 6, 7.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
}

/// A quad of ground, a triangle sharing two of its corners, and a face whose own
/// normal is not its face normal (it must be kept as it is).
MeshData Sample(const Color& colour) {
    MeshData m;
    AddPrimitive(m, {{0.1f, 0.0f, 0.0f}, {0.1f, 0.2f, 10.3f}, {20.7f, 0.2f, 10.3f}, {20.7f, 0.0f, 0.0f}}, colour);
    AddPrimitive(m, {{20.7f, 0.0f, 0.0f}, {20.7f, 0.2f, 10.3f}, {25.0f, 3.0f, 5.0f}}, Color(0.2f, 0.4f, 0.6f, 1.0f));
    const Vec3 leaning = glm::normalize(Vec3(0.3f, 1.0f, 0.0f));
    AddPrimitive(m, {{-5.0f, 1.0f, -5.0f}, {-5.0f, 1.0f, -4.0f}, {-4.0f, 1.0f, -4.0f}}, colour, &leaning);
    return m;
}

// Returns null when the encoder refuses the mesh or the reader refuses the bytes, so callers
// assert on the result before using it.
std::shared_ptr<MeshData> RoundTrip(const MeshData& m, MeshCodec::Positions mode) {
    std::string bytes;
    if (!MeshCodec::Encode(m, mode, bytes)) return nullptr;
    EXPECT_TRUE(MeshCodec::IsCompact(bytes));
    return ParseMeshBytes(bytes, "sample");
}

void ExpectNear(const std::vector<Vec3>& a, const std::vector<Vec3>& b, float tolerance, const char* what) {
    // The assert leaves only this helper, which is enough to keep the loop from reading past the
    // shorter array. The calling test goes on.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[i][k], b[i][k], tolerance) << what << " " << i;
}

TEST(CompactMesh, ExactPositionsReadBackToTheLastBitAndGridOnesWithinHalfAStep) {
    // Each channel is a whole number of 255ths, for example 51/255 = 0.2, in contrast to the next
    // colour.
    const Color byteColour(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f);
    const Color oddColour(0.123456f, 0.5f, 0.987654f, 1.0f);  // not a whole number of 255ths: kept as floats
    for (const Color& colour : {byteColour, oddColour}) {
        const MeshData m = Sample(colour);
        auto exact = RoundTrip(m, MeshCodec::Positions::Exact);
        ASSERT_TRUE(exact);
        ASSERT_EQ(exact->positions.size(), m.positions.size());
        // Compares the bytes themselves, which is stricter than float equality: 0 and -0 are equal
        // as floats but differ here.
        EXPECT_EQ(std::memcmp(exact->positions.data(), m.positions.data(), m.positions.size() * sizeof(Vec3)), 0);
        EXPECT_EQ(exact->indices, m.indices);
        EXPECT_EQ(exact->colors, m.colors) << "palette colours are the same floats";
        ExpectNear(exact->normals, m.normals, 1e-5f, "normals");
        // The last vertex belongs to the face with the leaning normal.
        EXPECT_EQ(exact->normals.back(), m.normals.back()) << "a normal of its own is kept exactly";

        auto grid = RoundTrip(m, MeshCodec::Positions::Grid);
        ASSERT_TRUE(grid);
        // Rounding to the nearest grid point moves a coordinate by at most half a step, hence 0.5
        // over the steps per unit.
        ExpectNear(grid->positions, m.positions, 0.5f / MeshCodec::kGridSteps, "grid positions");
        // Vertex 3 is the quad's last corner and vertex 4 the triangle's first, both made at
        // (20.7, 0, 0). If they were rounded apart, a gap would open between the faces.
        EXPECT_EQ(grid->positions[3], grid->positions[4]) << "a shared corner stays one point: no cracks";
        EXPECT_EQ(grid->indices, m.indices);
        EXPECT_EQ(grid->colors, m.colors);
        ExpectNear(grid->normals, m.normals, 2e-3f, "grid normals");
    }
}

TEST(CompactMesh, MeshesNotMadeOfWholePrimitivesAreNotEncoded) {
    // Each copy below breaks a single rule of the format, so a refusal can only come from that
    // change.
    const MeshData good = Sample(Color(1.0f));
    MeshData withUvs = good;
    withUvs.uvs.assign(good.positions.size(), Vec2(0.0f));
    MeshData shuffled = good;
    // The first triangle becomes 1, 0, 2, which no longer follows the index order of a whole
    // primitive.
    std::swap(shuffled.indices[0], shuffled.indices[1]);
    MeshData twoColours = good;
    // One corner of the first quad now differs in colour from the other three, while the format
    // stores one colour for each primitive.
    twoColours.colors[1] = Color(0.0f, 0.0f, 0.0f, 1.0f);
    MeshData farAway = good;
    // Too far out for the grid form, yet the exact form still takes it, as the checks below show.
    farAway.positions[0].x = 1e6f;
    std::string bytes;
    EXPECT_FALSE(MeshCodec::Encode(withUvs, MeshCodec::Positions::Exact, bytes));
    EXPECT_FALSE(MeshCodec::Encode(shuffled, MeshCodec::Positions::Exact, bytes));
    EXPECT_FALSE(MeshCodec::Encode(twoColours, MeshCodec::Positions::Exact, bytes));
    EXPECT_FALSE(MeshCodec::Encode(farAway, MeshCodec::Positions::Grid, bytes));
    EXPECT_TRUE(MeshCodec::Encode(farAway, MeshCodec::Positions::Exact, bytes));
    MeshData empty;
    // An empty mesh is valid input: it encodes, and it reads back as a mesh with no triangles, not
    // as a null result.
    ASSERT_TRUE(MeshCodec::Encode(empty, MeshCodec::Positions::Grid, bytes));
    auto back = ParseMeshBytes(bytes, "empty");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->triangleCount(), 0u);
}

TEST(CompactMesh, BadBytesAreRefusedWithTheReason) {
    std::string good;
    ASSERT_TRUE(MeshCodec::Encode(Sample(Color(1.0f)), MeshCodec::Positions::Grid, good));
    // Eight bytes of magic and then eight counts of four bytes, 40 in all.
    constexpr size_t kHeader = 8 + 8 * 4;
    // Overwrites one header count in a copy of the good bytes. Count 1, for example, starts at
    // byte 8 + 4 = 12.
    auto patchCount = [&](int which, uint32_t value) {
        std::string b = good;
        std::memcpy(b.data() + 8 + 4 * which, &value, 4);
        return b;
    };
    // The code stream ends the file: its first number is the first primitive's colour
    // and shape, then the first vertex's reference.
    uint32_t codeBytes = 0;
    // The last of the eight counts, at byte 36, is the length of the code stream. Counting back
    // from the end of the file then gives the start of that stream.
    std::memcpy(&codeBytes, good.data() + 8 + 7 * 4, 4);
    const size_t codes = good.size() - codeBytes;
    std::string badColour = good, badVertex = good;
    // The number holds the palette entry times two, with the shape in the lowest bit: 9 x 2 + 1 =
    // 19. The sample has only two colours, so entry 9 does not exist.
    badColour[codes] = char(9 * 2 + 1);  // palette entry 9 of 2
    badVertex[codes + 1] = char(5);      // five back before any position
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each reason is part of the expected log line. The cut at 20 bytes falls inside the 40-byte
    // header, while dropping or adding one byte at the end leaves the header whole and only the
    // size wrong.
    const Case cases[] = {
        {"header cut", good.substr(0, 20), "cut short in its header"},
        {"body cut", good.substr(0, good.size() - 1), "do not match its size"},
        {"a byte too many", good + "x", "do not match its size"},
        {"huge vertex count", patchCount(1, 0xFFFFFFF0u), "do not match"},
        {"unknown flag", patchCount(0, 8), "do not match"},
        {"colour past the palette", badColour, "not in its palette"},
        {"vertex before any position", badVertex, "refers past its positions"},
        {"fewer primitives than vertices need", patchCount(2, 2), "do not match"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged for an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_EQ(ParseMeshBytes(c.bytes, c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
    }
    EXPECT_GT(good.size(), kHeader);
}

// Appends the count as four raw bytes in the machine's own byte order, the way the pack stores its
// lengths.
void PutCount(std::string& out, size_t n) {
    const auto v = uint32_t(n);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

TEST(MeshPack, AStagesMeshesComeFromItsPackAndABadEntryIsLeftOutWithALogLine) {
    TempFolder assets;
    std::filesystem::create_directories(assets.path() / "Meshes");
    std::string road;
    ASSERT_TRUE(MeshCodec::Encode(Sample(Color(1.0f)), MeshCodec::Positions::Exact, road));
    // The length is given because the magic ends in a zero byte, which a plain string literal
    // would lose.
    std::string pack("DHPACK1\0", 8);
    PutCount(pack, 2);
    // Each entry is its name's length, the name, the length of its bytes, and the bytes. The
    // broken entry states its true length of 30, so the pack stays readable and only the mesh
    // inside is cut, within its header.
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"Road00", road}, {"Broken", road.substr(0, 30)}}) {
        PutCount(pack, name.size());
        pack += name;
        PutCount(pack, bytes.size());
        pack += bytes;
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(assets.File("Meshes/Stage9.meshpack"), std::ios::binary) << pack;
    // With R bytes of road the pack is R + 70 bytes long and the road ends at R + 26. Half of the
    // pack therefore stops inside the first entry, and not even Road00 can be read.
    std::ofstream(assets.File("Meshes/Cut.meshpack"), std::ios::binary) << pack.substr(0, pack.size() / 2);
    Resources::SetRoot(assets.path().string());
    {
        Engine engine;  // keeps what is loaded
        LogCapture log;
        // The folder part of the name picks the pack, Meshes/Stage9.meshpack, and the last part
        // picks the entry in it.
        MeshHandle mesh = MeshLibrary::Find("Meshes/Stage9/Road00");
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->triangleCount(), 4u);
        EXPECT_EQ(MeshLibrary::Find("Meshes/Stage9/Road00"), mesh) << "one pack read, one mesh shared";
        EXPECT_FALSE(MeshLibrary::Find("Meshes/Stage9/Broken"));
        EXPECT_TRUE(log.Contains("Meshes/Stage9/Broken")) << "the log names the bad entry";
        EXPECT_FALSE(MeshLibrary::Find("Meshes/Stage9/Missing"));
        EXPECT_FALSE(MeshLibrary::Find("Meshes/Stage4/Road00")) << "no pack for that stage";
        EXPECT_FALSE(MeshLibrary::Find("Meshes/Cut/Road00"));
        EXPECT_TRUE(log.Contains("Meshes/Cut.meshpack is cut short"));
    }
    // The root is shared by the whole process, so it is set back for the tests that run after this
    // one. The engine and the mesh handle are gone by then.
    Resources::SetRoot("assets");
}

TEST(MeshPack, AStagesMeshWaitsInItsCompactFormAndComesBackExactly) {
    // On the menu a stage holds only the compact bytes of what is not drawn there; its
    // counts and bounds hold all the same (culling, the lost-car watch), and the arrays
    // come back to the last bit whenever the GPU or a collider needs them.
    const MeshData made = Sample(Color(0.5f, 0.25f, 1.0f, 1.0f));
    std::string bytes;
    ASSERT_TRUE(MeshCodec::Encode(made, MeshCodec::Positions::Exact, bytes));
    std::shared_ptr<MeshData> read = ParseMeshBytes(bytes, "sample");
    ASSERT_TRUE(read);
    // A full copy taken before the arrays are dropped. Decoded normals may differ from the made
    // ones in the last digits, so restored normals are compared with this copy, while positions
    // must equal the made ones.
    const MeshData decoded = *read;
    read->KeepCompactOnly(bytes);
    EXPECT_FALSE(read->ArraysInPlace());
    EXPECT_TRUE(read->positions.empty() && read->normals.empty() && read->colors.empty() && read->indices.empty());
    EXPECT_EQ(read->triangleCount(), decoded.triangleCount());
    EXPECT_EQ(read->vertexCount(), decoded.vertexCount());
    Vec3 lo, hi, madeLo, madeHi;
    // The arrays are empty at this point, so the bounds have to come from what was kept when they
    // were dropped.
    read->Bounds(lo, hi);
    made.Bounds(madeLo, madeHi);
    EXPECT_EQ(lo, madeLo);
    EXPECT_EQ(hi, madeHi);
    // The second round shows that restoring does not use up the compact bytes and that packing
    // away can be repeated.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(read->RestoreArrays());
        EXPECT_TRUE(read->ArraysInPlace());
        EXPECT_EQ(read->positions, made.positions);
        EXPECT_EQ(read->normals, decoded.normals);
        EXPECT_EQ(read->colors, decoded.colors);
        EXPECT_EQ(read->indices, made.indices);
        read->PackArraysAway();
        EXPECT_TRUE(read->positions.empty());
    }
    // A mesh made in code has no compact form: it keeps its arrays whatever is asked.
    MeshData own = made;
    // With no bytes to restore from, dropping the arrays would lose the mesh, so the call must
    // leave them alone and the restore must still report success.
    own.PackArraysAway();
    EXPECT_TRUE(own.RestoreArrays());
    EXPECT_EQ(own.positions, made.positions);
}

}  // namespace
