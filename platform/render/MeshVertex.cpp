/*
 * Packs mesh vertices into the bytes the GPU reads. Write is the whole path for one vertex:
 * PackNormal and ColorByte shrink the normal and colour, and the result is copied out with or
 * without its texture coordinates. UnpackNormal gives back what the GPU will see of a packed
 * normal.
 */
#include "platform/render/MeshVertex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace MeshVertex {

namespace {

constexpr float kShortScale = 32767.0f;

int16_t ToShort(float unit) {
    // Clamped before scaling, so a component a hair over 1 cannot overflow 16 bits. 0.5 becomes
    // 16384 and -1 becomes -32767.
    return static_cast<int16_t>(std::lround(std::clamp(unit, -1.0f, 1.0f) * kShortScale));
}

}  // namespace

std::array<int16_t, 4> PackNormal(const Vec3& normal) {
    const float length = glm::length(normal);
    // A NaN component, or one so large that its square overflows, makes the length non-finite and
    // ends up as straight up too.
    const Vec3 unit = std::isfinite(length) && length > 1e-20f ? normal / length : math::Up();
    return {ToShort(unit.x), ToShort(unit.y), ToShort(unit.z), 0};
}

Vec3 UnpackNormal(const std::array<int16_t, 4>& packed) {
    // GL's rule for signed normalized integers (GLES 3.0, GL 4.2 on): c / 32767, and -32768 reads as -1.
    auto read = [](int16_t c) { return std::max(static_cast<float>(c) / kShortScale, -1.0f); };
    return {read(packed[0]), read(packed[1]), read(packed[2])};
}

uint8_t ColorByte(float channel) {
    // 0.5 scales to 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void Write(uint8_t* out, const Vec3& position, const Vec3& normal, const Color& color, const Vec2& uv, bool withUvs) {
    const std::array<int16_t, 4> n = PackNormal(normal);
    const Packed v = {{position.x, position.y, position.z},
                      {n[0], n[1], n[2], n[3]},
                      {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)},
                      {uv.x, uv.y}};
    // The coordinates are the last field, so a shorter copy of 24 bytes leaves out just them.
    // `out` needs room for the bytes copied but no alignment.
    std::memcpy(out, &v, withUvs ? sizeof(Packed) : kBytesWithoutUvs);
}

}  // namespace MeshVertex
