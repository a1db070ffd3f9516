#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/MeshData.h"

/// The compact form of the flat-shaded, vertex-coloured meshes the stage generator
/// makes: about a tenth of their plain size, and the same mesh once read back.
///
/// Such a mesh is a run of primitives, each a triangle (three vertices of its own,
/// indices v, v+1, v+2) or a flat quad (four, indices v, v+1, v+2, v, v+2, v+3), whose
/// vertices share one normal and one colour. The compact form keeps:
/// - every distinct position once, in order of first use, and per vertex a reference
///   into that table. Positions are the exact 32-bit floats (`Positions::Exact`, what
///   collision surfaces use: the same to the last bit), or points of a grid of 1/1024
///   unit stored as differences from the previous one (`Positions::Grid`, for meshes
///   that are only drawn: a millimetre is far below what a screen shows);
/// - a palette of the distinct colours (as bytes when every channel is a whole number
///   of 255ths, else exact floats) and per primitive its entry;
/// - no normals: each primitive's face normal is worked out again on reading, except
///   where the mesh's own normal differs from it (kept as it is).
/// Little-endian: the magic "DHMESH2\0", eight uint32 (flags, vertices, primitives,
/// positions, colours, kept normals, bytes of the position table, bytes of the code
/// stream), the position table, the palette, the kept normals (primitive index + three
/// floats), then the code stream of unsigned LEB128 numbers: per primitive (palette entry
/// * 2 + quad), then per vertex 0 for "the next new position" or k for "the position k
/// back from the newest one". A grid table is three zigzag LEB128 differences per position.
namespace MeshCodec {

constexpr std::string_view kMagic{"DHMESH2\0", 8};
/// Grid steps per unit of `Positions::Grid`.
constexpr float kGridSteps = 1024.0f;

enum class Positions { Exact, Grid };

/// True when `bytes` start with the compact form's magic.
bool IsCompact(std::string_view bytes);

/// The compact bytes of `mesh`, or false when it is not made of such primitives (uvs,
/// other index patterns, vertices of one primitive that differ in normal or colour) or a
/// grid position would lie beyond 16,000 units.
bool Encode(const MeshData& mesh, Positions positions, std::string& out);

/// The mesh from compact bytes; nullptr and `error` set when they are cut short or
/// refer past their own tables.
std::shared_ptr<MeshData> Decode(std::string_view bytes, std::string& error);

/// A face normal as the reader works it out: of a triangle, or of a quad a-b-c-d
/// (the mean of its two halves' normals).
Vec3 TriangleNormal(const Vec3& a, const Vec3& b, const Vec3& c);
Vec3 QuadNormal(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

}  // namespace MeshCodec
