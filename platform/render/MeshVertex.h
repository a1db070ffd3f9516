#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/Math.h"

/// One vertex of a mesh as it goes to the GPU: the position as it is (the exact floats
/// the stages were made with), the normal as three 16-bit normalized integers and a pad
/// (8 bytes where three floats took 12), the colour in bytes and, only for a textured
/// mesh, its texture coordinates. 24 bytes a vertex for the vertex-coloured stages, 32
/// with texture coordinates. GLES 3.0 and WebGL 2 read both formats as they stand.
namespace MeshVertex {

struct Packed {
    float position[3];
    int16_t normal[4];  ///< x, y, z of the unit normal times 32767; the fourth is padding
    uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(Packed) == 32, "the GPU's vertex layout is fixed: no padding between the fields");

/// Bytes of a vertex without texture coordinates (they are left out of its buffer).
constexpr size_t kBytesWithoutUvs = offsetof(Packed, uv);

/// A normal packed for the GPU: made unit length first (the shaders normalize what they
/// read, so only the direction counts). A zero or non-finite normal becomes straight up.
std::array<int16_t, 4> PackNormal(const Vec3& normal);
/// The normal as the GPU reads a packed one (each value over 32767, no less than -1).
Vec3 UnpackNormal(const std::array<int16_t, 4>& packed);
/// How far any component of a unit normal lies from its packed-and-read value, at most.
constexpr float kNormalComponentError = 0.5f / 32767.0f + 1e-7f;

/// A colour channel (0 to 1, clamped) as a byte.
uint8_t ColorByte(float channel);

/// The GPU bytes of a vertex; `withUvs` writes all of Packed, else kBytesWithoutUvs.
void Write(uint8_t* out, const Vec3& position, const Vec3& normal, const Color& color, const Vec2& uv, bool withUvs);

}  // namespace MeshVertex
