#pragma once

#include <string>

#include "platform/data/FieldList.h"
#include "platform/ui/UIDrawList.h"

/// A sprite in a template: "Atlas/Name" (the name after the last slash), or
/// {"atlas": "Atlas", "name": "Name"}; null or "" is no sprite. Include this where
/// a component lists a SpriteRef field.
GAME_STRUCT(SpriteRef, field("atlas", &SpriteRef::atlas), field("name", &SpriteRef::name));

template <>
struct FieldCodec<SpriteRef> : StructFieldCodec<SpriteRef> {
    static bool Read(const FieldReader& r, Stored& out) {
        out.clear();
        if (r.IsNull()) return true;
        if (!r.IsString()) {
            if (!r.IsObject()) return r.Fail("expected a sprite as \"Atlas/Name\" or {\"atlas\", \"name\"}");
            return StructFieldCodec<SpriteRef>::Read(r, out);
        }
        std::string text;
        r.ReadString(text);
        if (text.empty()) return true;
        const auto slash = text.rfind('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == text.size())
            return r.Fail("expected a sprite as \"Atlas/Name\", not '" + text + "'");
        // Stored as the two field values the object form would give.
        out.push_back({0, std::make_shared<Fixed>(&SpriteRef::atlas, text.substr(0, slash))});
        out.push_back({1, std::make_shared<Fixed>(&SpriteRef::name, text.substr(slash + 1))});
        return true;
    }

private:
    using Fixed = MemberFieldValue<SpriteRef, SpriteRef, std::string>;
};
