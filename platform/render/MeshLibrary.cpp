/*
 * Turns a mesh path into a shared mesh. Find sends "Primitive/" paths to Primitive and tries other
 * paths first as a mesh file, then as a mesh pack entry. Primitive splits its path at '?', looks
 * the name up in the table of makers, and lets the maker take its parameters out of a parsed set,
 * so that leftovers show up as unknown keys. Finished primitives stay in a cache behind one mutex,
 * keyed by the whole path text. A resolver registered at static initialization sends MeshData
 * asset paths through Find as well.
 */
#include "platform/render/MeshLibrary.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/base/FloatChars.h"
#include "platform/data/AssetResolvers.h"
#include "platform/data/Resources.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshPack.h"
#include "platform/render/Primitives.h"

namespace {

/// The parameters after '?' ("segments=24&tube=0.1"). Every key must be one the
/// primitive knows; unread keys make the whole name unknown.
class PrimitiveParams {
public:
    // Cuts off one "key=value" pair a round. Empty text gives an empty set and a trailing '&' is
    // accepted, but an empty pair in front of a '&', a missing '=' or an empty key fails the whole
    // text.
    static std::optional<PrimitiveParams> Parse(std::string_view text) {
        PrimitiveParams params;
        while (!text.empty()) {
            const auto amp = text.find('&');
            const std::string_view pair = text.substr(0, amp);
            text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
            const auto eq = pair.find('=');
            if (eq == std::string_view::npos || eq == 0) return std::nullopt;
            const std::string_view valueText = pair.substr(eq + 1);
            float value = 0.0f;
            const auto [end, ec] = FloatChars::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
            // The number must fill the value to its last character, so "12px" fails, as do an
            // empty value and an infinity.
            if (ec != std::errc{} || end != valueText.data() + valueText.size() || !std::isfinite(value))
                return std::nullopt;
            // A repeated key overwrites: "segments=8&segments=16" leaves 16.
            params.values_[std::string(pair.substr(0, eq))] = value;
        }
        return params;
    }

    // Takes the key out of the set as it reads it, which is what AllUsed relies on. A given value
    // is clamped to the range; the fallback is returned as it stands.
    float Number(const std::string& key, float fallback, float min, float max) {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const float v = it->second;
        values_.erase(it);
        return std::fmin(std::fmax(v, min), max);
    }
    // Clamps first and rounds after, halves away from zero: "segments=6.5" gives 7, and
    // "segments=1000" with a maximum of 64 gives 64.
    int Count(const std::string& key, int fallback, int min, int max) {
        return static_cast<int>(std::lround(Number(key, static_cast<float>(fallback), static_cast<float>(min),
                                                   static_cast<float>(max))));
    }
    bool AllUsed() const { return values_.empty(); }

private:
    std::map<std::string, float, std::less<>> values_;
};

using Maker = MeshHandle (*)(PrimitiveParams&);

// Unit-sized: one unit across on every axis the shape spans.
const std::map<std::string, Maker, std::less<>>& Makers() {
    static const std::map<std::string, Maker, std::less<>> makers = {
        {"Box", [](PrimitiveParams&) { return Primitives::Box(Vec3(1.0f)); }},
        {"RoundedBox",
         [](PrimitiveParams& p) {
             const float radius = p.Number("radius", 0.15f, 0.0f, 0.5f);
             return Primitives::RoundedBox(Vec3(1.0f), radius, p.Count("segments", 2, 1, 8));
         }},
        {"Wedge", [](PrimitiveParams&) { return Primitives::Wedge(Vec3(1.0f)); }},
        {"Cylinder", [](PrimitiveParams& p) { return Primitives::Cylinder(0.5f, 1.0f, p.Count("segments", 12, 3, 64)); }},
        {"Cone", [](PrimitiveParams& p) { return Primitives::Cone(0.5f, 1.0f, p.Count("segments", 12, 3, 64)); }},
        {"Sphere",
         [](PrimitiveParams& p) {
             const int segments = p.Count("segments", 12, 3, 64);
             return Primitives::Sphere(0.5f, segments, p.Count("rings", 8, 2, 64));
         }},
        {"Plane", [](PrimitiveParams& p) { return Primitives::Plane(1.0f, 1.0f, p.Count("divisions", 1, 1, 64)); }},
        {"Quad", [](PrimitiveParams&) { return Primitives::Quad(1.0f, 1.0f); }},
        {"Disc", [](PrimitiveParams& p) { return Primitives::Disc(0.5f, p.Count("segments", 24, 3, 128)); }},
        {"Torus",
         [](PrimitiveParams& p) {
             // Outer edge at 0.5: the ring fills a unit square, like the disc it frames.
             const float tube = p.Number("tube", 0.08f, 0.005f, 0.25f);
             // With the default tube of 0.08 the ring's centre line has radius 0.42 and the hole
             // 0.34. At the largest tube, 0.25, the hole closes to a point.
             const int segments = p.Count("segments", 24, 3, 128);
             return Primitives::Torus(0.5f - tube, tube, segments, p.Count("sides", 8, 3, 32));
         }},
    };
    return makers;
}

struct PrimitiveCache {
    // Guards `meshes`; hold it for every lookup, insertion and clear.
    std::mutex mutex;
    std::map<std::string, MeshHandle, std::less<>> meshes;
};

PrimitiveCache& Cache() {
    static PrimitiveCache cache;
    return cache;
}

// The variable exists only so that its initializer runs the registration before it is needed by
// name anywhere.
[[maybe_unused]] const bool meshResolverRegistered = [] {
    AssetResolvers::Register<const MeshData>([](const std::string& path) { return MeshLibrary::Find(path); });
    return true;
}();

}  // namespace

namespace MeshLibrary {

MeshHandle Primitive(std::string_view primitivePath) {
    PrimitiveCache& cache = Cache();
    // Held while the mesh is made too, so two threads asking for the same path get one mesh. A
    // maker must therefore not call back into Primitive.
    std::lock_guard lock(cache.mutex);
    // The key is the text as written: "Sphere" and "Sphere?segments=12" are two entries, though
    // their shapes are equal.
    if (auto it = cache.meshes.find(primitivePath); it != cache.meshes.end()) return it->second;

    const auto question = primitivePath.find('?');
    const std::string_view name = primitivePath.substr(0, question);
    auto maker = Makers().find(name);
    if (maker == Makers().end()) return nullptr;
    auto params = PrimitiveParams::Parse(question == std::string_view::npos ? std::string_view{}
                                                                             : primitivePath.substr(question + 1));
    if (!params) return nullptr;
    MeshHandle mesh = maker->second(*params);
    // Can only be asked after the maker has run, since the maker's reads empty the set. An unknown
    // key thus costs a built mesh, which is dropped here. Failures are not cached.
    if (!params->AllUsed()) return nullptr;
    cache.meshes.emplace(std::string(primitivePath), mesh);
    return mesh;
}

MeshHandle Find(const std::string& path) {
    if (path.starts_with(kPrimitivePrefix)) return Primitive(std::string_view(path).substr(kPrimitivePrefix.size()));
    // A single mesh file wins over a pack entry of the same path.
    if (auto asset = Resources::Load<MeshAsset>(path)) return asset->mesh;
    return MeshPack::Find(path);
}

// Meshes still held elsewhere live on through their own handles; a later find of the same path
// gives a different mesh object.
void ClearPrimitives() {
    std::lock_guard lock(Cache().mutex);
    Cache().meshes.clear();
}

}  // namespace MeshLibrary
