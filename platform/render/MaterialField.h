#pragma once

#include <memory>

#include "platform/data/FieldList.h"
#include "platform/render/Material.h"

/// Reads a material written as a JSON object ({"color": "#ff0000", "mode": "Unlit",
/// "mainTexture": "Textures/Check", "doubleSided": true, "fog": false,
/// "screenSpaceTexture": false, "name": "Glow"}); keys left out keep the defaults.
/// False, with the error recorded in the reader, on an unknown key or a bad value.
bool ReadMaterial(const FieldReader& reader, Material& out);

/// A material in a template: a resource path ("Materials/Red", shared by everyone
/// who names it), an object written in place (shared by the copies of that
/// template), or null for none. Include this where a component lists a
/// MaterialHandle field.
template <>
struct FieldCodec<std::shared_ptr<Material>> : PlainFieldCodec<std::shared_ptr<Material>> {
    static bool Read(const FieldReader& r, std::shared_ptr<Material>& out) {
        if (r.IsObject()) {
            auto material = std::make_shared<Material>();
            if (!ReadMaterial(r, *material)) return false;
            out = std::move(material);
            return true;
        }
        if (!r.IsNull() && !r.IsString()) return r.Fail("expected a material path or a material object");
        return AssetFieldCodec<Material>::Read(r, out);
    }
};
