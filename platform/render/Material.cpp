/*
 * Turns a JSON object into a material and builds materials in code. A table pairs each accepted
 * key with a function that reads the value into its member, and ReadMaterial looks up the object's
 * keys there one by one. LoadFromFile wraps this with file reading, parsing and logging, and gives
 * back either a complete material or null.
 */
#include "platform/render/Material.h"

#include <functional>
#include <vector>

#include "platform/data/JsonDocument.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/MaterialField.h"
#include "platform/render/Texture.h"

namespace {

/// One designer field of a material: its key and how its value lands in the material.
struct MaterialField {
    const char* key;
    std::function<bool(const FieldReader&, Material&)> read;
};

template <class M>
MaterialField Field(const char* key, M Material::*member) {
    // Every material field is complete once read (no object references), so the
    // codec's stored value is the member's value itself.
    static_assert(std::is_same_v<typename FieldCodec<M>::Stored, M>);
    // The lambda captures the member pointer, so fields of different types share one signature and
    // can sit in one table.
    return {key, [member](const FieldReader& r, Material& m) { return FieldCodec<M>::Read(r, m.*member); }};
}

const std::vector<MaterialField>& Fields() {
    static const std::vector<MaterialField> fields = {
        Field("name", &Material::name),
        Field("color", &Material::color),
        Field("mode", &Material::mode),
        Field("mainTexture", &Material::mainTexture),
        Field("doubleSided", &Material::doubleSided),
        Field("fog", &Material::fog),
        Field("screenSpaceTexture", &Material::screenSpaceTexture),
    };
    return fields;
}


}  // namespace

// Stops at the first bad key or value, leaving in out whatever was read before it, so callers
// should discard the material on false. Keys that are absent leave their members untouched.
bool ReadMaterial(const FieldReader& reader, Material& out) {
    if (!reader.IsObject()) return reader.Fail("expected a material object");
    for (const std::string& key : reader.Keys()) {
        const FieldReader member = reader.Member(key);
        const MaterialField* field = nullptr;
        for (const MaterialField& f : Fields()) {
            if (key == f.key) field = &f;
        }
        if (!field) return member.Fail("unknown field '" + key + "' of Material");
        if (!field->read(member, out)) return member.Fail("unreadable value");
    }
    return true;
}

std::shared_ptr<Material> Material::LoadFromFile(const std::string& file) {
    const std::string shown = Resources::ShownName(file);
    std::string text;
    if (!Resources::ReadFile(file, text)) {
        Log::Error(shown + ": cannot be read");
        return nullptr;
    }
    JsonDocument j;
    if (!ParseJsonDocument(text, shown, j)) return nullptr;
    // Set before the fields are read, so that a "name" key in the file replaces it.
    auto material = std::make_shared<Material>();
    // A file without a name is known by its own ("Materials/Red.mat.json" -> "Red").
    material->name = Resources::StemOf(shown, kFileExtension);
    std::string error;
    if (!ReadMaterial(FieldReader(&j, "", &error), *material)) {
        // The fallback text covers a failed read that recorded no message.
        Log::Error(shown + ": " + (error.empty() ? "/: not a material" : error));
        return nullptr;
    }
    return material;
}

std::shared_ptr<Material> Material::Placeholder() {
    // Built on the first call and then shared, so a change made through one holder shows on every
    // surface that uses it.
    static const std::shared_ptr<Material> missing = Make(Color(1.0f, 0.0f, 1.0f, 1.0f), ShadingMode::Unlit, "Missing");
    return missing;
}

std::shared_ptr<Material> Material::Make(const Color& color, ShadingMode mode, std::string name) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->mode = mode;
    m->name = std::move(name);
    return m;
}
