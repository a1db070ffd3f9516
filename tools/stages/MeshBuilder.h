#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace stagegen {

using glm::vec3;
using glm::vec4;

/// Flat-shaded, vertex-coloured triangles: every triangle gets its own three
/// vertices and its face normal, which is what the game's renderer expects of
/// low-poly art. Everything is written counter-clockwise seen from the front.
class MeshBuilder {
public:
    void Triangle(vec3 a, vec3 b, vec3 c, vec4 color);
    /// A quad a-b-c-d, counter-clockwise seen from the front.
    void Quad(vec3 a, vec3 b, vec3 c, vec3 d, vec4 color);
    /// A flat rectangle facing up: centre, half extents along x and z.
    void FlatRect(vec3 centre, float halfX, float halfZ, vec4 color);
    /// A flat parallelogram strip from p to q (in x-z) of width w, at height y.
    void Strip(glm::vec2 p, glm::vec2 q, float width, float y, vec4 color);
    /// An axis-aligned box from its centre and half extents (the bottom face left out when `open`).
    void Box(vec3 centre, vec3 half, vec4 color, bool open = false);
    /// A box turned by `yawDegrees` about its vertical axis.
    void TurnedBox(vec3 centre, vec3 half, float yawDegrees, vec4 color);
    /// An n-sided cone (or frustum when topRadius > 0) standing on `base`.
    void Cone(vec3 base, float radius, float topRadius, float height, int sides, vec4 color, float turnDegrees = 0);
    /// A lumpy low-poly blob (an octahedron pulled about), for crowns, rocks and bushes.
    void Blob(vec3 centre, vec3 radii, vec4 color, uint32_t seed);
    /// A vertical disc of n sides facing +z and -z, with a rim.
    void Disc(vec3 centre, float radius, float thickness, int sides, vec4 face, vec4 rim);

    void Append(const MeshBuilder& other);
    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return positions.empty(); }

    /// The mesh in the engine's compact form (platform/data/MeshCodec.h); false when it cannot be.
    bool Encode(std::string& bytes) const;
    /// Writes that form to a file; false when it cannot.
    bool Write(const std::string& file) const;

    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec4> colors;
    std::vector<uint32_t> indices;
    /// A surface the cars collide with: its positions are written exactly as made.
    bool collides = false;
};

/// Colour from "#rrggbb".
vec4 Hex(const char* hex);
vec4 Shade(vec4 color, float factor);
vec4 Mix(vec4 a, vec4 b, float t);

}  // namespace stagegen
