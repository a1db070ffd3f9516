#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/data/MeshData.h"

/// All the meshes of one stage in one file, so a stage is one read (or one download)
/// and no disk blocks go half empty on a hundred small files. The mesh
/// "Meshes/Stage7/Road03" is the entry "Road03" of Meshes/Stage7.meshpack.
/// Little-endian: the magic "DHPACK1\0", a uint32 count, then per entry a uint32 name
/// length, the name, a uint32 byte length and the bytes of one mesh file (either form
/// of MeshFile.h, read by the same code). A mesh in the compact form keeps only those
/// bytes until its arrays are needed (MeshData::KeepCompactOnly).
struct MeshPack {
    static constexpr std::string_view kFileExtension = ".meshpack";
    /// A missing, short or corrupt pack gives nullptr and a log line naming it; a bad
    /// entry is logged and left out.
    static std::shared_ptr<MeshPack> LoadFromFile(const std::string& file);
    /// Forgotten once none of its meshes is held any more (Resources::ReleaseUnused).
    static constexpr bool kReleasedWhenUnused = true;
    bool InUse() const;

    /// The mesh at `path` from the pack of its folder; empty when there is no such pack
    /// or entry.
    static MeshHandle Find(const std::string& path);

    std::unordered_map<std::string, MeshHandle> meshes;
};
