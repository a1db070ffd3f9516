/*
 * Reads a pack of meshes into a map by entry name and finds single meshes in it. LoadFromFile
 * walks the bytes with one cursor, `pos`, which ReadCount and ReadPart move forward only after
 * checking what is left. Find splits a path at its last slash, gets the folder's pack from the
 * resource store and looks the rest up in it.
 */
#include "platform/render/MeshPack.h"

#include <cstring>

#include "platform/base/Log.h"
#include "platform/data/MeshCodec.h"
#include "platform/data/Resources.h"
#include "platform/render/MeshFile.h"

namespace {

constexpr char kMagic[8] = {'D', 'H', 'P', 'A', 'C', 'K', '1', '\0'};

// Needs `pos` no greater than the size, or the unsigned subtraction wraps. The copy works at
// unaligned offsets and takes the bytes in the machine's own order, so it expects a little-endian
// one.
bool ReadCount(std::string_view bytes, size_t& pos, uint32_t& value) {
    if (bytes.size() - pos < sizeof value) return false;
    std::memcpy(&value, bytes.data() + pos, sizeof value);
    pos += sizeof value;
    return true;
}

// `part` is a view into `bytes`, not a copy. After a failure `pos` may already be past the length
// field, so reading cannot resume.
bool ReadPart(std::string_view bytes, size_t& pos, std::string_view& part) {
    uint32_t size = 0;
    if (!ReadCount(bytes, pos, size) || size > bytes.size() - pos) return false;
    part = bytes.substr(pos, size);
    pos += size;
    return true;
}

}  // namespace

std::shared_ptr<MeshPack> MeshPack::LoadFromFile(const std::string& file) {
    std::string bytes;
    const std::string shown = Resources::ShownName(file);
    if (!Resources::ReadFile(file, bytes)) {
        Log::Error("cannot open the mesh pack " + shown);
        return nullptr;
    }
    size_t pos = sizeof kMagic;
    uint32_t count = 0;
    // The size test comes first: it keeps memcmp within the bytes and `pos` within the size for
    // ReadCount.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        !ReadCount(bytes, pos, count)) {
        Log::Error("mesh pack " + shown + " is not a mesh pack");
        return nullptr;
    }
    // The folder the pack stands for: "Meshes/Stage7" for Meshes/Stage7.meshpack.
    std::string folder = shown;
    if (folder.ends_with(kFileExtension)) folder.resize(folder.size() - kFileExtension.size());
    auto pack = std::make_shared<MeshPack>();
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view name, mesh;
        // A wrong count ends here at the first short read, and the meshes read so far are dropped
        // with the pack.
        if (!ReadPart(bytes, pos, name) || !ReadPart(bytes, pos, mesh)) {
            Log::Error("mesh pack " + shown + " is cut short after " + std::to_string(i) + " meshes");
            return nullptr;
        }
        // Every mesh goes through the one reader of mesh bytes, and its checks.
        if (auto read = ParseMeshBytes(mesh, folder + "/" + std::string(name))) {
            // Read once for its checks and bounds; its arrays come back when first needed.
            if (MeshCodec::IsCompact(mesh)) read->KeepCompactOnly(std::string(mesh));
            // Of two entries with the same name the later good one stays.
            pack->meshes[std::string(name)] = std::move(read);
        }
    }
    return pack;
}

bool MeshPack::InUse() const {
    for (const auto& [name, mesh] : meshes) {
        // The map itself holds one reference, so more than one means an outside holder. A single
        // held mesh keeps the whole pack.
        if (mesh.use_count() > 1) return true;
    }
    return false;
}

MeshHandle MeshPack::Find(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // No slash, or only a leading one, leaves no folder to name a pack.
    if (slash == std::string::npos || slash == 0) return nullptr;
    auto pack = Resources::Load<MeshPack>(path.substr(0, slash));
    if (!pack) return nullptr;
    auto it = pack->meshes.find(path.substr(slash + 1));
    return it == pack->meshes.end() ? nullptr : it->second;
}
