// A mesh's vertices as they go to the GPU: the 16-bit normals read back close enough
// that the lighting cannot tell them from the floats they were made from.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/MeshVertex.h"

namespace {

TEST(MeshVertex, NormalsReadBackWithinAHundredThousandthOfEachComponent) {
    // Axes both ways, the stages' slopes and leaning faces, and directions with every
    // component far from a whole step of the packing.
    const Vec3 normals[] = {
        {1, 0, 0},         {-1, 0, 0},         {0, 1, 0},           {0, -1, 0},          {0, 0, 1},
        {0, 0, -1},        {1, 1, 1},          {-1, 1, -1},         {0.3f, 1.0f, 0.0f},  {0.0f, 0.97f, -0.24f},
        {0.123f, -0.456f, 0.789f}, {1e-4f, 1.0f, -1e-4f}, {-0.70710677f, 0.0f, 0.70710677f},
    };
    for (const Vec3& made : normals) {
        const Vec3 unit = glm::normalize(made);
        const Vec3 read = MeshVertex::UnpackNormal(MeshVertex::PackNormal(made));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(read[k], unit[k], MeshVertex::kNormalComponentError) << k;
        // What the lighting sees: the light's share on a face, against any light.
        for (const Vec3& light : {Vec3(0, 1, 0), glm::normalize(Vec3(0.5f, 0.8f, -0.3f))})
            EXPECT_NEAR(glm::dot(glm::normalize(read), light), glm::dot(unit, light), 3e-5f);
    }
}

TEST(MeshVertex, OnlyTheDirectionOfANormalCountsAndAMissingOneIsUp) {
    // A longer normal (a mesh scaled on the CPU) is not cut at the packing's range: the
    // shaders normalize what they read, so it packs as its direction.
    EXPECT_EQ(MeshVertex::PackNormal({0, 3, 4}), MeshVertex::PackNormal({0, 0.6f, 0.8f}));
    EXPECT_EQ(MeshVertex::PackNormal({-2, 0, 0}), (std::array<int16_t, 4>{-32767, 0, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Vec3& broken : {Vec3(0.0f), Vec3(nan, 1, 0), Vec3(std::numeric_limits<float>::infinity(), 0, 0)})
        EXPECT_EQ(MeshVertex::PackNormal(broken), (std::array<int16_t, 4>{0, 32767, 0, 0}));
}

TEST(MeshVertex, AVertexWithoutTextureCoordinatesIsWrittenWithoutThem) {
    uint8_t bytes[sizeof(MeshVertex::Packed) + 4];
    std::memset(bytes, 0xAB, sizeof bytes);
    MeshVertex::Write(bytes, {1.5f, -2.0f, 3.25f}, {0, 0, -1}, Color(1.0f, 0.5f, 0.0f, 2.0f), {7, 8}, false);
    MeshVertex::Packed v;
    std::memcpy(&v, bytes, sizeof v);
    EXPECT_EQ(v.position[0], 1.5f);
    EXPECT_EQ(v.position[2], 3.25f);
    EXPECT_EQ(v.normal[2], -32767);
    EXPECT_EQ(v.color[0], 255);
    EXPECT_EQ(v.color[1], 128);
    EXPECT_EQ(v.color[3], 255) << "channels are clamped to 0..1";
    EXPECT_EQ(bytes[MeshVertex::kBytesWithoutUvs], 0xAB) << "nothing written past a vertex without texture coordinates";
    EXPECT_EQ(MeshVertex::kBytesWithoutUvs, 24u);
    MeshVertex::Write(bytes, {}, {0, 1, 0}, Color(1.0f), {7, 8}, true);
    std::memcpy(&v, bytes, sizeof v);
    EXPECT_EQ(v.uv[1], 8.0f);
    EXPECT_EQ(bytes[sizeof(MeshVertex::Packed)], 0xAB);
}

}  // namespace
