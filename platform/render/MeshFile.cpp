/*
 * Converts meshes to and from a binary form: an eight-byte magic, five 32-bit counts, then the raw
 * arrays in the order positions, normals, colors, uvs, indices. Parsing checks the counts against
 * the bytes present and the arrays against each other before a mesh is handed out. Loading adds a
 * check of the values and wraps the result in an asset. Writing must keep the same order as
 * parsing, since nothing in the data labels the arrays.
 */
#include "platform/render/MeshFile.h"

#include <cstring>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"

namespace {

constexpr char kMagic[8] = {'D', 'H', 'M', 'E', 'S', 'H', '1', '\0'};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Read(void* out, size_t size) {
        // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + size could for
        // a huge size. A refused read moves nothing.
        if (size > bytes_.size() - pos_) return false;
        std::memcpy(out, bytes_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    size_t remaining() const { return bytes_.size() - pos_; }

private:
    // Borrowed, not copied: the caller's bytes must outlive the reader.
    std::string_view bytes_;
    size_t pos_ = 0;
};

template <class T>
bool ReadArray(Reader& in, std::vector<T>& out, uint32_t count) {
    // Widened to 64 bits because size_t may have 32: a count of 0x40000000 with 4-byte elements
    // would wrap to 0 and pass the check.
    if (static_cast<uint64_t>(count) * sizeof(T) > in.remaining()) return false;  // never allocate past the file
    out.resize(count);
    return count == 0 || in.Read(out.data(), count * sizeof(T));
}

template <class T>
void WriteArray(std::string& out, const std::vector<T>& data) {
    // Elements go out exactly as they lie in memory, so changing an element type's layout changes
    // the format.
    out.append(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(T));
}

}  // namespace

std::shared_ptr<MeshData> ParseMeshBytes(std::string_view bytes, const std::string& source) {
    Reader in(bytes);
    char magic[8] = {};
    uint32_t counts[5] = {};
    if (!in.Read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        Log::Error("mesh " + source + " is not a mesh file");
        return nullptr;
    }
    if (!in.Read(counts, sizeof counts)) {
        Log::Error("mesh " + source + " is cut short in its header");
        return nullptr;
    }
    auto mesh = std::make_shared<MeshData>();
    mesh->name = source;
    const bool read = ReadArray(in, mesh->positions, counts[0]) && ReadArray(in, mesh->normals, counts[1]) &&
                      ReadArray(in, mesh->colors, counts[2]) && ReadArray(in, mesh->uvs, counts[3]) &&
                      ReadArray(in, mesh->indices, counts[4]);
    if (!read) {
        Log::Error("mesh " + source + " is shorter than its counts say");
        return nullptr;
    }
    const uint32_t n = counts[0];
    // Normals, colors and uvs may each be absent, but otherwise need one entry per position. With
    // 4 positions, 0 or 4 normals pass and 3 do not; 6 indices make two triangles, while 7 are
    // refused.
    if ((counts[1] && counts[1] != n) || (counts[2] && counts[2] != n) || (counts[3] && counts[3] != n) ||
        counts[4] % 3 != 0) {
        Log::Error("mesh " + source + " has arrays that do not match its positions");
        return nullptr;
    }
    for (uint32_t index : mesh->indices) {
        if (index >= n) {
            Log::Error("mesh " + source + " has a triangle that points past its vertices");
            return nullptr;
        }
    }
    return mesh;
}

std::string SerializeMesh(const MeshData& mesh) {
    // The explicit length keeps the magic's closing zero byte; with the counts the header comes to
    // 8 + 5 * 4 = 28 bytes.
    std::string out(kMagic, sizeof kMagic);
    const uint32_t counts[5] = {static_cast<uint32_t>(mesh.positions.size()), static_cast<uint32_t>(mesh.normals.size()),
                                static_cast<uint32_t>(mesh.colors.size()), static_cast<uint32_t>(mesh.uvs.size()),
                                static_cast<uint32_t>(mesh.indices.size())};
    out.append(reinterpret_cast<const char*>(counts), sizeof counts);
    WriteArray(out, mesh.positions);
    WriteArray(out, mesh.normals);
    WriteArray(out, mesh.colors);
    WriteArray(out, mesh.uvs);
    WriteArray(out, mesh.indices);
    return out;
}

bool WriteMeshFile(const MeshData& mesh, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string bytes = SerializeMesh(mesh);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, because a failed open leaves the stream in a failed state and
    // the write then does nothing.
    if (!out) {
        Log::Error("cannot write the mesh file " + file);
        return false;
    }
    return true;
}

std::shared_ptr<MeshAsset> MeshAsset::LoadFromFile(const std::string& file) {
    std::string bytes;
    if (!Resources::ReadFile(file, bytes)) {
        Log::Error("cannot open the mesh file " + file);
        return nullptr;
    }
    auto mesh = ParseMeshBytes(bytes, file);
    if (!mesh || !CheckMeshValues(*mesh, file)) return nullptr;
    auto asset = std::make_shared<MeshAsset>();
    asset->mesh = std::move(mesh);
    return asset;
}
