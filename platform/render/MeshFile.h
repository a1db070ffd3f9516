#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/MeshData.h"

/// A mesh stored by the content generator: "Meshes/Stage1Road" reads Meshes/Stage1Road.mesh.
/// Little-endian binary: the magic "DHMESH1\0", then five uint32 counts (positions,
/// normals, colours, uvs, indices) and the arrays as 32-bit floats / uint32 in that order.
/// Optional arrays are empty or one entry per position. The generated stage meshes are
/// in the compact form instead (see MeshCodec.h, magic "DHMESH2\0"); both are read here.
struct MeshAsset {
    static constexpr std::string_view kFileExtension = ".mesh";
    /// A missing, short, corrupt or inconsistent file gives nullptr and a log line naming it.
    static std::shared_ptr<MeshAsset> LoadFromFile(const std::string& file);
    /// Forgotten once no renderer or collider holds its mesh (Resources::ReleaseUnused).
    static constexpr bool kReleasedWhenUnused = true;
    bool InUse() const { return mesh.use_count() > 1; }

    MeshHandle mesh;
};

/// Reads mesh bytes (see MeshAsset); nullptr and a log line naming `source` when they are bad
/// or hold values the game cannot use (non-finite or absurdly far positions).
std::shared_ptr<MeshData> ParseMeshBytes(std::string_view bytes, const std::string& source);
/// The bytes of a mesh in that format.
std::string SerializeMesh(const MeshData& mesh);
/// Writes a mesh file; false (with a log line) when the file cannot be written.
bool WriteMeshFile(const MeshData& mesh, const std::string& file);
