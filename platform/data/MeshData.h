#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"

/// A triangle mesh on the CPU side, shared by rendering (drawn) and physics
/// (static triangle-mesh colliders). Triangles are wound counter-clockwise seen
/// from the side their normal points to. Optional arrays are empty or have one
/// entry per position.
struct MeshData {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  ///< three per triangle

    /// Counts and bounds hold while the arrays are packed away, too.
    size_t triangleCount() const;
    size_t vertexCount() const;
    /// Axis-aligned bounds of the positions (both zero when empty).
    void Bounds(Vec3& min, Vec3& max) const;
    /// Grows whenever the content changes, so GPU and physics copies know to rebuild.
    uint64_t version = 1;

    /// A stage's meshes wait in their file's compact form (a tenth of the arrays' size) until
    /// something needs the arrays: a stage on the menu holds only what is drawn there, and a
    /// drawn mesh lets its arrays go once the GPU has them. The content never changes, only
    /// whether the arrays are in memory. `compact` must read back (MeshCodec::Decode) as
    /// exactly these arrays; they are let go at once.
    void KeepCompactOnly(std::string compact);
    /// False while the arrays are packed away.
    bool ArraysInPlace() const;
    /// Puts the arrays back from the compact form when they were packed away (a no-op
    /// otherwise). Call it before reading the arrays of a mesh that may come from a pack.
    /// False, with a log line, if the compact form no longer reads (the arrays stay empty).
    bool RestoreArrays() const;
    /// Packs the arrays away again (only a mesh with a compact form; a no-op otherwise).
    void PackArraysAway() const;

private:
    struct Compact;
    /// Shared by copies: the bytes never change.
    std::shared_ptr<const Compact> compact_;
    bool packed_ = false;
};

using MeshHandle = std::shared_ptr<const MeshData>;

/// How far from the origin a vertex of a loaded mesh may lie. The stages span a few
/// thousand units (the shortcut pieces stand 5000 to the side); past this a value is
/// damage, and it would break the physics' bounds and the culling.
constexpr float kMaxMeshCoordinate = 100000.0f;

/// Checks the values of a mesh read from a file, whatever its file format: every
/// number finite, every position within kMaxMeshCoordinate of the origin. False,
/// with one log line naming `source`, the array and the vertex, when one is not.
bool CheckMeshValues(const MeshData& mesh, const std::string& source);
