/*
 * Builds meshes with the Primitives functions and checks their geometry directly, without drawing
 * anything. A table of shapes feeds two parameterized tests, one for triangle structure and
 * normals and one for extents, so a shape added to the table is covered by both. The plain tests
 * after it pin down directions the table can't express: which way flat shapes face, how a torus
 * tube's normals point and towards which end a wedge climbs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/render/Primitives.h"

namespace {

struct Case {
    const char* name;
    std::function<MeshHandle()> make;
    bool convex;     // every face looks away from the origin
    Vec3 halfSize;   // the box the shape was asked to fill
};

class PrimitivesTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrimitivesTest, TrianglesAreWellFormedAndFaceOutwards) {
    const MeshHandle mesh = GetParam().make();
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->triangleCount(), 0u);
    // The loop below reads i + 1 and i + 2 without a bounds check and relies on this.
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const uint32_t ia = mesh->indices[i], ib = mesh->indices[i + 1], ic = mesh->indices[i + 2];
        // ASSERT leaves the test here, so a bad index never reaches the reads below.
        ASSERT_LT(std::max({ia, ib, ic}), mesh->positions.size());
        const Vec3 a = mesh->positions[ia], b = mesh->positions[ib], c = mesh->positions[ic];
        // The first corner's normal stands for the triangle. A triangle with no area has a zero
        // cross product, so it fails the strict comparison below as well.
        const Vec3 n = mesh->normals[ia];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // The stored normal agrees with the winding (physics reads the winding, light the normal).
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << GetParam().name << " triangle " << i / 3;
        if (GetParam().convex) {
            // On the box's +x side the normal is (1, 0, 0) and the centroid has x = 1, giving 1;
            // an inward face would give -1.
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), -1e-4f) << GetParam().name << " triangle " << i / 3 << " faces inwards";
        }
    }
}

TEST_P(PrimitivesTest, StaysInsideTheRequestedSizeAndReachesIt) {
    const MeshHandle mesh = GetParam().make();
    const Vec3 half = GetParam().halfSize;
    Vec3 reach(0.0f);
    for (const Vec3& p : mesh->positions) {
        EXPECT_LE(std::abs(p.x), half.x + 1e-4f) << GetParam().name;
        EXPECT_LE(std::abs(p.y), half.y + 1e-4f) << GetParam().name;
        EXPECT_LE(std::abs(p.z), half.z + 1e-4f) << GetParam().name;
        reach = glm::max(reach, glm::abs(p));
    }
    // The longest axis is tested because a flat shape has a half size of 0 on one axis, where 0 >
    // 0 could not pass. The plane's {1, 0, 1.5} picks z.
    const int axis = half.x >= half.y && half.x >= half.z ? 0 : (half.y >= half.z ? 1 : 2);
    // Coarse rings may miss the full extent: three points on a unit circle, starting on the z
    // axis, reach only 0.866 in x.
    EXPECT_GT(reach[axis], half[axis] * 0.85f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitivesTest,
    ::testing::Values(Case{"box", [] { return Primitives::Box({2, 1, 1.5f}); }, true, {1, 0.5f, 0.75f}},
                      Case{"rounded box", [] { return Primitives::RoundedBox({2, 1, 1.5f}, 0.3f, 3); }, true, {1, 0.5f, 0.75f}},
                      Case{"rounded box, radius past half", [] { return Primitives::RoundedBox({2, 1, 1}, 5.0f, 2); }, true, {1, 0.5f, 0.5f}},
                      Case{"wedge", [] { return Primitives::Wedge({2, 1, 2}); }, false, {1, 0.5f, 1}},
                      Case{"cylinder", [] { return Primitives::Cylinder(1.0f, 1.5f, 10); }, true, {1, 0.75f, 1}},
                      Case{"cone", [] { return Primitives::Cone(1.0f, 1.5f, 3); }, false, {1, 0.75f, 1}},
                      Case{"sphere", [] { return Primitives::Sphere(1.0f, 5, 3); }, true, {1, 1, 1}},
                      Case{"sphere below the minimum counts", [] { return Primitives::Sphere(1.0f, 0, 0); }, true, {1, 1, 1}},
                      Case{"plane", [] { return Primitives::Plane(2.0f, 3.0f, 3); }, false, {1, 0, 1.5f}},
                      Case{"quad", [] { return Primitives::Quad(2.0f, 1.0f); }, false, {1, 0.5f, 0}},
                      Case{"disc", [] { return Primitives::Disc(1.0f, 7); }, false, {1, 1, 0}},
                      Case{"torus", [] { return Primitives::Torus(0.75f, 0.25f, 12, 6); }, false, {1, 1, 0.25f}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            // GoogleTest accepts only letters, digits and underscores here, and names must stay
            // unique after the replacement. "rounded box, radius past half" becomes
            // "rounded_box__radius_past_half". The cast matters because isalnum is undefined for
            // negative values.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(PrimitiveFacing, FlatShapesFaceTheWayTheirDocsSay) {
    // A plane faces up; a quad and a disc face a camera looking along +z.
    const MeshHandle plane = Primitives::Plane(1, 1, 2), quad = Primitives::Quad(1, 1), disc = Primitives::Disc(1, 8);
    for (const Vec3& n : plane->normals) EXPECT_GT(n.y, 0.99f);
    for (const Vec3& n : quad->normals) EXPECT_LT(n.z, -0.99f);
    for (const Vec3& n : disc->normals) EXPECT_LT(n.z, -0.99f);
    // The torus' tube faces away from the ring's centre line.
    const MeshHandle torus = Primitives::Torus(2.0f, 0.5f, 16, 8);
    for (size_t i = 0; i < torus->positions.size(); ++i) {
        const Vec3 p = torus->positions[i];
        // Nearest point on the ring of radius 2. The tube's radius of 0.5 keeps vertices at least
        // 1.5 from the axis, so normalize never gets a zero vector.
        const Vec3 ringPoint = glm::normalize(Vec3(p.x, p.y, 0.0f)) * 2.0f;
        EXPECT_GT(glm::dot(torus->normals[i], p - ringPoint), 0.0f);
    }
}

TEST(PrimitiveFacing, WedgeRisesTowardsPlusZ) {
    const MeshHandle wedge = Primitives::Wedge({2, 1, 2});
    // If an end has no vertices, its value stays at -1e9 and the comparison below fails.
    float highestAtFront = -1e9f, highestAtBack = -1e9f;
    for (const Vec3& p : wedge->positions) {
        if (p.z < -0.99f) highestAtFront = std::max(highestAtFront, p.y);
        if (p.z > 0.99f) highestAtBack = std::max(highestAtBack, p.y);
    }
    EXPECT_FLOAT_EQ(highestAtFront, -0.5f);
    EXPECT_FLOAT_EQ(highestAtBack, 0.5f);
}

}  // namespace
