/*
 * Packs a mesh of separate triangles and quads into one compact byte string and rebuilds it.
 * Encode reads the primitives off the index pattern, stores each distinct position and colour
 * once, and keeps a normal only where the one worked out from the corners differs too much. Decode
 * checks the header's counts against the size, then reads positions, palette, kept normals and
 * primitive codes in the order Encode wrote them. Both directions share the normal, grid and byte
 * conversions, so changing one of these changes what bytes already written read back as.
 */
#include "platform/data/MeshCodec.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace MeshCodec {

namespace {

/// Largest gap between a mesh's own normal and the one worked out again that still
/// counts as the same (far below what a colour channel of the lit surface can show):
/// for exact positions, and for grid points (a millimetre tilts a small face a little).
constexpr float kExactNormalTolerance = 1e-5f;
constexpr float kGridNormalTolerance = 2e-3f;
/// Grid positions stay where a float holds every grid point exactly.
constexpr float kGridLimit = 16000.0f;

// The header's length in 32-bit numbers; Encode's list and Decode's unpacking must keep the same
// order.
constexpr int kCountFields = 8;
// Bits of the header's first field. Decode refuses bytes with any other bit set, so a new flag
// must be added to its mask too.
enum Flags : uint32_t { kGridPositions = 1u, kBytePalette = 2u };

// Compared by bits, not as floats: 0.0 and -0.0 stay two entries and a NaN equals itself, so exact
// positions come back bit for bit.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};
struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return (size_t(k.bits[0]) * 73856093u) ^ (size_t(k.bits[1]) * 19349663u) ^ (size_t(k.bits[2]) * 83492791u);
    }
};
// The same bitwise identity for a colour's four channels.
struct ColorKey {
    uint32_t bits[4];
    bool operator==(const ColorKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};
struct ColorHash {
    size_t operator()(const ColorKey& k) const {
        return (size_t(k.bits[0]) * 73856093u) ^ (size_t(k.bits[1]) * 19349663u) ^ (size_t(k.bits[2]) * 83492791u) ^
               size_t(k.bits[3]);
    }
};

// Copies as many bytes as the key holds, so T must be at least that large and plainly copyable.
template <class Key, class T>
Key BitsOf(const T& value) {
    Key key;
    std::memcpy(key.bits, &value, sizeof key.bits);
    return key;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02,
// and anything below 128 takes one byte.
void PutNumber(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(char(uint8_t(value) | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

// Memory is copied as it lies, in the machine's own byte order, so T must be a plain type without
// pointers.
template <class T>
void PutRaw(std::string& out, const T* data, size_t count) {
    out.append(reinterpret_cast<const char*>(data), count * sizeof(T));
}

bool SameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// Compares axis by axis. A NaN makes the answer false, so Encode then keeps the mesh's own normal.
bool Near(const Vec3& a, const Vec3& b, float tolerance) {
    const Vec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// Folds the sign into the lowest bit so that small steps either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Adding 1 before negating keeps the lowest int64 from overflowing.
uint64_t ZigZag(int64_t v) { return v < 0 ? (uint64_t(-(v + 1)) << 1) | 1u : uint64_t(v) << 1; }
int64_t UnZigZag(uint64_t v) { return (v & 1u) ? -int64_t(v >> 1) - 1 : int64_t(v >> 1); }

// Encode snaps with this very conversion, so the normals it tests are worked out from the same
// floats Decode will have.
float FromGrid(int64_t step) { return float(step) / kGridSteps; }
float FromByte(uint32_t byte) { return float(byte) / 255.0f; }

/// The channel as a whole number of 255ths, or -1 when it is not one exactly.
int AsByte(float channel) {
    // Written as a negation so that a NaN is turned away too, before it reaches the rounding.
    if (!(channel >= 0.0f && channel <= 1.0f)) return -1;
    const auto byte = uint32_t(std::lround(channel * 255.0f));
    // Exact equality is meant: a channel merely close to a 255th would not read back unchanged.
    return FromByte(byte) == channel ? int(byte) : -1;
}

/// Reads the compact bytes in order, never past their end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    size_t remaining() const { return bytes_.size() - pos_; }
    // All or nothing: a read that does not fit leaves the position where it was. The bound is the
    // whole input, not the limit set for numbers.
    bool Raw(void* out, size_t size) {
        if (size > remaining()) return false;
        // An empty vector may hand over a null pointer, which memcpy does not accept even for zero
        // bytes.
        if (size) std::memcpy(out, bytes_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    // Fails on a value above 32 bits as well as on running out of bytes; the position may have
    // moved by then.
    bool Number(uint32_t& value) {
        // Most numbers (a new position, a near one, a small palette entry) fit one byte.
        if (pos_ < end_ && !(uint8_t(bytes_[pos_]) & 0x80)) {
            value = uint8_t(bytes_[pos_++]);
            return true;
        }
        uint64_t v = 0;
        if (!Number64(v) || v > 0xffffffffu) return false;
        value = uint32_t(v);
        return true;
    }
    bool Number64(uint64_t& value) {
        uint64_t v = 0;
        // Shifts run from 0 to 56, so at most nine bytes and 63 bits are taken; a number still
        // unfinished after that is refused.
        for (int shift = 0; shift < 63; shift += 7) {
            if (pos_ >= end_) return false;
            const auto byte = uint8_t(bytes_[pos_++]);
            v |= uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                value = v;
                return true;
            }
        }
        return false;
    }
    /// Numbers are read only from the next `size` bytes.
    bool LimitNumbers(size_t size) {
        if (size > remaining()) return false;
        end_ = pos_ + size;
        return true;
    }
    bool NumbersUsedUp() const { return pos_ == end_; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
    // Zero until LimitNumbers is called, so no number can be read before a section's size is set.
    size_t end_ = 0;
};

}  // namespace

// The order of the corners sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A triangle
// with next to no area has no direction to scale, so it gets the fixed (0,1,0) instead of a
// division by nearly zero.
Vec3 TriangleNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
}

// Splits along a-c, as the quad's indices do, and adds two unit normals, so both halves weigh the
// same whatever their areas. Halves facing opposite ways cancel out and give the fixed (0,1,0).
Vec3 QuadNormal(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 sum = TriangleNormal(a, b, c) + TriangleNormal(a, c, d);
    const float len = glm::length(sum);
    return len > 1e-12f ? sum / len : Vec3(0.0f, 1.0f, 0.0f);
}

// Input shorter than the magic just compares unequal, since substr stops at the end.
bool IsCompact(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

// Returns false for a mesh the format cannot express, such as one with uvs or shared vertices.
// `out` is replaced only after the last check, so a refusal leaves it as it was.
bool Encode(const MeshData& mesh, Positions mode, std::string& out) {
    const size_t n = mesh.positions.size();
    const bool hasNormals = !mesh.normals.empty(), hasColors = !mesh.colors.empty();
    const bool grid = mode == Positions::Grid;
    if (!mesh.uvs.empty() || (hasNormals && mesh.normals.size() != n) || (hasColors && mesh.colors.size() != n) ||
        n > 0xffffffffu) {
        return false;
    }
    // The run of primitives, read off the index pattern.
    std::vector<uint8_t> sizes;  // 3 or 4 vertices each
    const std::vector<uint32_t>& idx = mesh.indices;
    // Runs until indices and vertices are both used up, so a leftover of either ends in the
    // refusal below. The quad is tried first because its first three indices also look like a
    // triangle: 0 1 2 0 2 3 is one quad, 0 1 2 3 4 5 two triangles.
    for (size_t i = 0, v = 0; i < idx.size() || v < n;) {
        const auto base = uint32_t(v);
        if (i + 6 <= idx.size() && idx[i] == base && idx[i + 1] == base + 1 && idx[i + 2] == base + 2 &&
            idx[i + 3] == base && idx[i + 4] == base + 2 && idx[i + 5] == base + 3 && v + 4 <= n) {
            sizes.push_back(4);
            i += 6;
            v += 4;
        } else if (i + 3 <= idx.size() && idx[i] == base && idx[i + 1] == base + 1 && idx[i + 2] == base + 2 && v + 3 <= n) {
            sizes.push_back(3);
            i += 3;
            v += 3;
        } else {
            return false;
        }
    }
    // What the reader will see: grid positions snapped.
    std::vector<Vec3> seen = mesh.positions;
    if (grid) {
        for (Vec3& p : seen) {
            for (int a = 0; a < 3; ++a) {
                // The negated test refuses NaN along with positions beyond the grid.
                if (!(std::fabs(p[a]) <= kGridLimit)) return false;
                p[a] = FromGrid(std::lround(p[a] * kGridSteps));
            }
        }
    }

    std::vector<Vec3> table;
    std::vector<Color> palette;
    std::unordered_map<PositionKey, uint32_t, PositionHash> positionAt;
    std::unordered_map<ColorKey, uint32_t, ColorHash> colorAt;
    std::vector<std::pair<uint32_t, Vec3>> keptNormals;
    const float tolerance = grid ? kGridNormalTolerance : kExactNormalTolerance;
    std::string codes;
    codes.reserve(n * 2);
    size_t v = 0;
    for (size_t prim = 0; prim < sizes.size(); ++prim) {
        const size_t count = sizes[prim];
        // One colour and one normal for the whole primitive.
        for (size_t k = 1; k < count; ++k) {
            // A primitive has room for one colour and one normal, so corners that differ in a
            // single bit make the mesh unfit.
            if (hasColors && !SameBits(&mesh.colors[v], &mesh.colors[v + k], sizeof(Color))) return false;
            if (hasNormals && !SameBits(&mesh.normals[v], &mesh.normals[v + k], sizeof(Vec3))) return false;
        }
        uint32_t colour = 0;
        if (hasColors) {
            // The palette's size before adding is the new entry's index; a colour met before keeps
            // its first index.
            auto [it, added] = colorAt.emplace(BitsOf<ColorKey>(mesh.colors[v]), uint32_t(palette.size()));
            if (added) palette.push_back(mesh.colors[v]);
            colour = it->second;
        }
        // The lowest bit tells quad from triangle and the rest is the colour: a quad with colour 3
        // is written as 7. Without colours the code is just 0 or 1.
        PutNumber(codes, uint64_t(colour) * 2 + (count == 4 ? 1 : 0));
        if (hasNormals) {
            // Uses the snapped positions, since the normal must be judged from what Decode will
            // work with.
            const Vec3* p = &seen[v];
            const Vec3 worked = count == 4 ? QuadNormal(p[0], p[1], p[2], p[3]) : TriangleNormal(p[0], p[1], p[2]);
            // Entries land here in rising primitive order, which Decode's single forward pass over
            // them relies on.
            if (!Near(worked, mesh.normals[v], tolerance)) keptNormals.emplace_back(uint32_t(prim), mesh.normals[v]);
        }
        for (size_t k = 0; k < count; ++k, ++v) {
            auto [it, added] = positionAt.emplace(BitsOf<PositionKey>(seen[v]), uint32_t(table.size()));
            if (added) {
                table.push_back(seen[v]);
                PutNumber(codes, 0);
            } else {
                // Counts back from the table's end: with 5 entries, the newest is 1 and the first
                // is 5. It is never 0, which stands for "the next new position".
                PutNumber(codes, uint64_t(table.size() - it->second));
            }
        }
    }

    std::string positions;
    if (grid) {
        int64_t previous[3] = {0, 0, 0};
        for (const Vec3& p : table) {
            for (int a = 0; a < 3; ++a) {
                const int64_t step = std::lround(p[a] * kGridSteps);
                // Each axis is stored as the step from the previous table entry: 100 then 103
                // gives differences 100 and 3, coded as 200 and 6, so neighbours mostly shrink to
                // a byte.
                PutNumber(positions, ZigZag(step - previous[a]));
                previous[a] = step;
            }
        }
    } else {
        PutRaw(positions, table.data(), table.size());
    }
    // One choice for the whole palette: a single channel that is not an exact 255th stores every
    // colour as raw floats.
    bool bytePalette = true;
    std::string colours;
    for (const Color& c : palette)
        for (int a = 0; a < 4; ++a) bytePalette = bytePalette && AsByte(c[a]) >= 0;
    for (const Color& c : palette) {
        if (bytePalette) {
            for (int a = 0; a < 4; ++a) colours.push_back(char(AsByte(c[a])));
        } else {
            PutRaw(colours, &c, 1);
        }
    }

    // Without normals every vertex reads back with its face normal; a mesh without
    // colours has a palette of none.
    const uint32_t counts[kCountFields] = {(grid ? kGridPositions : 0u) | (bytePalette ? kBytePalette : 0u),
                                           uint32_t(n),
                                           uint32_t(sizes.size()),
                                           uint32_t(table.size()),
                                           uint32_t(palette.size()),
                                           uint32_t(keptNormals.size()),
                                           uint32_t(positions.size()),
                                           uint32_t(codes.size())};
    // From here the order of the sections is the format itself; Decode reads them in the same
    // sequence.
    out.assign(kMagic.data(), kMagic.size());
    PutRaw(out, counts, kCountFields);
    out += positions;
    out += colours;
    for (const auto& [prim, normal] : keptNormals) {
        PutRaw(out, &prim, 1);
        PutRaw(out, &normal, 1);
    }
    out += codes;
    return true;
}

// Returns null with the reason in `error`, or the finished mesh with `error` untouched. Normals
// are filled in even if the encoded mesh had none.
std::shared_ptr<MeshData> Decode(std::string_view bytes, std::string& error) {
    Reader in(bytes);
    // Eight bytes are read here while Encode writes the magic's own length, so the magic must stay
    // eight bytes long.
    char magic[8] = {};
    uint32_t counts[kCountFields] = {};
    if (!in.Raw(magic, sizeof magic) || !IsCompact(std::string_view(magic, sizeof magic))) {
        error = "is not a compact mesh";
        return nullptr;
    }
    if (!in.Raw(counts, sizeof counts)) {
        error = "is cut short in its header";
        return nullptr;
    }
    const uint32_t flags = counts[0], vertices = counts[1], primitives = counts[2], positions = counts[3],
                   colours = counts[4], kept = counts[5], positionBytes = counts[6], codeBytes = counts[7];
    const bool grid = flags & kGridPositions, bytePalette = flags & kBytePalette;
    // Every count is bounded by the bytes that would hold it: nothing is allocated past the file.
    const uint64_t colourBytes = uint64_t(colours) * (bytePalette ? 4 : sizeof(Color));
    // Summed in 64 bits, so large 32-bit counts cannot wrap round to a matching total.
    const uint64_t total = uint64_t(positionBytes) + colourBytes + uint64_t(kept) * (sizeof(uint32_t) + sizeof(Vec3)) +
                           codeBytes;
    const uint64_t leastPositionBytes = uint64_t(positions) * (grid ? 3 : sizeof(Vec3));
    // The total must match exactly, which is why the raw reads further down need no check of their
    // own. A grid position takes at least three bytes, and each primitive and each vertex at least
    // one code byte: two quads need 10 or more. Vertices must also lie between three and four per
    // primitive.
    if ((flags & ~(kGridPositions | kBytePalette)) || total != in.remaining() || positionBytes < leastPositionBytes ||
        (!grid && positionBytes != leastPositionBytes) || uint64_t(primitives) + vertices > codeBytes ||
        positions > vertices || vertices > uint64_t(primitives) * 4 || vertices < uint64_t(primitives) * 3) {
        error = "has counts that do not match its size";
        return nullptr;
    }
    std::vector<Vec3> table(positions);
    if (grid) {
        in.LimitNumbers(positionBytes);
        int64_t previous[3] = {0, 0, 0};
        for (Vec3& p : table) {
            for (int a = 0; a < 3; ++a) {
                uint64_t code = 0;
                if (!in.Number64(code)) {
                    error = "is cut short in its positions";
                    return nullptr;
                }
                previous[a] += UnZigZag(code);
                // Checked after every step, so the running sum stays small and the next addition
                // cannot overflow.
                if (previous[a] > int64_t(kGridLimit * kGridSteps) || previous[a] < -int64_t(kGridLimit * kGridSteps)) {
                    error = "has a position beyond its grid";
                    return nullptr;
                }
                p[a] = FromGrid(previous[a]);
            }
        }
        if (!in.NumbersUsedUp()) {
            error = "has more positions than it counts";
            return nullptr;
        }
    } else {
        in.Raw(table.data(), table.size() * sizeof(Vec3));
    }
    std::vector<Color> palette(colours);
    for (Color& c : palette) {
        if (bytePalette) {
            uint8_t rgba[4];
            in.Raw(rgba, sizeof rgba);
            c = Color(FromByte(rgba[0]), FromByte(rgba[1]), FromByte(rgba[2]), FromByte(rgba[3]));
        } else {
            in.Raw(&c, sizeof c);
        }
    }
    std::vector<std::pair<uint32_t, Vec3>> keptNormals(kept);
    for (auto& [prim, normal] : keptNormals) {
        in.Raw(&prim, sizeof prim);
        in.Raw(&normal, sizeof normal);
    }
    // Moves the number limit on to the last section; without this the limit would still lie at or
    // before the current position.
    in.LimitNumbers(codeBytes);

    auto mesh = std::make_shared<MeshData>();
    // Sized once (a quad's six indices for four vertices is the most there can be) and
    // written in place: a stage's meshes are read while the curtain is closed.
    mesh->positions.resize(vertices);
    mesh->normals.resize(vertices);
    mesh->colors.resize(colours ? vertices : 0);
    // Three indices for every two vertices, plus 3 for the half lost in rounding: a quad and a
    // triangle have 7 vertices and need 9 indices, and 12 are set aside.
    mesh->indices.resize(size_t(vertices) / 2 * 3 + 3);
    Vec3* positionOut = mesh->positions.data();
    Vec3* normalOut = mesh->normals.data();
    Color* colourOut = mesh->colors.data();
    uint32_t* indexOut = mesh->indices.data();
    size_t nextKept = 0;
    uint32_t used = 0;  // positions of the table met so far
    uint32_t base = 0;  // vertices read so far
    for (uint32_t prim = 0; prim < primitives; ++prim) {
        uint32_t code = 0;
        if (!in.Number(code)) {
            error = "is cut short in its primitives";
            return nullptr;
        }
        const bool quad = code & 1u;
        const uint32_t colour = code >> 1;
        // Without a palette the only valid colour is 0, the one Encode writes then.
        if (colours ? colour >= colours : colour != 0) {
            error = "has a primitive whose colour is not in its palette";
            return nullptr;
        }
        const uint32_t count = quad ? 4 : 3;
        // Must come before any write for this primitive, since the output arrays are sized from
        // `vertices`.
        if (uint64_t(base) + count > vertices) {
            error = "has more vertices in its primitives than it counts";
            return nullptr;
        }
        Vec3* p = positionOut + base;
        for (uint32_t k = 0; k < count; ++k) {
            uint32_t back = 0;
            if (!in.Number(back)) {
                error = "is cut short in its vertices";
                return nullptr;
            }
            // A 0 needs an unused table entry; any other value must lie within those already used.
            // With three used, 3 means the first entry and 4 is refused.
            if (back == 0 ? used >= positions : back > used) {
                error = "has a vertex that refers past its positions";
                return nullptr;
            }
            p[k] = back == 0 ? table[used++] : table[used - back];
        }
        Vec3 normal = quad ? QuadNormal(p[0], p[1], p[2], p[3]) : TriangleNormal(p[0], p[1], p[2]);
        // The cursor moves only on a match, so kept normals that are out of order or name no
        // primitive leave it short and fail the final check.
        if (nextKept < keptNormals.size() && keptNormals[nextKept].first == prim) normal = keptNormals[nextKept++].second;
        for (uint32_t k = 0; k < count; ++k) {
            normalOut[base + k] = normal;
            if (colours) colourOut[base + k] = palette[colour];
        }
        indexOut[0] = base;
        indexOut[1] = base + 1;
        indexOut[2] = base + 2;
        if (quad) {
            indexOut[3] = base;
            indexOut[4] = base + 2;
            indexOut[5] = base + 3;
        }
        indexOut += quad ? 6 : 3;
        base += count;
    }
    // Cuts off the spare indices, which would otherwise remain as zeros and form extra triangles.
    mesh->indices.resize(size_t(indexOut - mesh->indices.data()));
    // Anything left over, be it vertices, table entries, kept normals or code bytes, means the
    // counts and the content disagree, so the mesh is dropped.
    if (base != vertices || used != positions || nextKept != keptNormals.size() || !in.NumbersUsedUp()) {
        error = "does not use up what it counts";
        return nullptr;
    }
    return mesh;
}

}  // namespace MeshCodec
