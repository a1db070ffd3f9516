#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/data/AssetResolvers.h"
#include "platform/scene/ComponentType.h"
#include "platform/data/EnumNames.h"
#include "platform/data/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/data/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TransformRef.h"
#include "platform/data/TypeName.h"

class RectTransform;

class TemplateNode;

/// Paths inside a template ("Body/Wheel", relative to the template root; "" is the root).
namespace template_paths {
const TemplateNode* FindNode(const TemplateNode& root, std::string_view path);
GameObject* FindObject(GameObject& root, std::string_view path);
/// Does `node` carry a component whose class passes `isA`?
bool NodeHasComponent(const TemplateNode& node, bool (*isA)(const ComponentType&));
/// Does `node` say it has a RectTransform (a "rect")?
bool NodeHasRect(const TemplateNode& node);
}  // namespace template_paths

/// The class name of T without its namespaces, for messages.
template <class T>
std::string ShortTypeName() {
    const std::string_view name = TypeName<std::remove_const_t<T>>();
    const auto cut = name.rfind("::");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 2));
}

/// How a template value becomes a C++ field of type T. Each codec says:
///   Stored   what is kept in the template after reading;
///   kDeferred whether the value names objects of the copy (set after the copy is built);
///            a codec whose answer depends on the value read also has IsDeferred(stored);
///   Read     the template value into Stored (false: error recorded in the reader);
///   Check    for deferred values, whether the named objects exist in the template;
///   Make     the field's value for one copy.
/// A type without a codec is a compile error at the `field(...)` that names it.
template <class T>
struct FieldCodec;

template <class T>
concept HasFieldCodec = requires { typename FieldCodec<T>::Stored; };

/// Whether a value read by `Codec` names objects of the copy.
template <class Codec>
bool StoredIsDeferred(const typename Codec::Stored& stored) {
    if constexpr (requires { Codec::IsDeferred(stored); }) {
        return Codec::IsDeferred(stored);
    } else {
        return Codec::kDeferred;
    }
}

/// Values that are complete once read: every copy gets the same value.
template <class T>
struct PlainFieldCodec {
    using Stored = T;
    static constexpr bool kDeferred = false;
    static bool Check(const Stored&, const TemplateNode&, std::string&) { return true; }
    static bool Make(const Stored& stored, GameObject&, T& out) {
        out = stored;
        return true;
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> : PlainFieldCodec<T> {
    static bool Read(const FieldReader& r, T& out) {
        int64_t v = 0;
        if (!r.ReadInteger(v)) return false;
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<uint64_t>(v) > std::numeric_limits<T>::max()) return r.Fail("number out of range");
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                return r.Fail("number out of range");
        }
        out = static_cast<T>(v);
        return true;
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldCodec<T> : PlainFieldCodec<T> {
    static bool Read(const FieldReader& r, T& out) {
        double v = 0;
        if (!r.ReadNumber(v)) return false;
        if (v > std::numeric_limits<T>::max() || v < std::numeric_limits<T>::lowest())
            return r.Fail("number out of range");
        out = static_cast<T>(v);
        return true;
    }
};

/// Enumerations are written as their whole-number value, or by name when the
/// enumeration has names (GAME_ENUM).
template <class T>
    requires std::is_enum_v<T>
struct FieldCodec<T> : PlainFieldCodec<T> {
    static bool Read(const FieldReader& r, T& out) {
        using U = std::underlying_type_t<T>;
        if constexpr (HasEnumNames<T>) {
            const auto names = EnumNames<T>::Get();
            std::string text;
            if (r.IsString()) {
                if (!r.ReadString(text)) return false;
                for (const auto& [name, value] : names) {
                    if (text == name) {
                        out = value;
                        return true;
                    }
                }
                return r.Fail("expected one of " + NameList(names));
            }
            if (!r.IsNumber()) return r.Fail("expected one of " + NameList(names));
            U v{};
            if (!FieldCodec<U>::Read(r, v)) return false;
            for (const auto& [name, value] : names) {
                if (static_cast<U>(value) == v) {
                    out = value;
                    return true;
                }
            }
            return r.Fail("expected one of " + NameList(names));
        } else {
            U v{};
            if (!FieldCodec<U>::Read(r, v)) return false;
            out = static_cast<T>(v);
            return true;
        }
    }

private:
    template <class Names>
    static std::string NameList(const Names& names) {
        std::string list;
        for (const auto& entry : names) list += (list.empty() ? "" : ", ") + std::string(entry.first);
        return list;
    }
};

template <>
struct FieldCodec<bool> : PlainFieldCodec<bool> {
    static bool Read(const FieldReader& r, bool& out) { return r.ReadBool(out); }
};

template <>
struct FieldCodec<std::string> : PlainFieldCodec<std::string> {
    static bool Read(const FieldReader& r, std::string& out) { return r.ReadString(out); }
};

template <>
struct FieldCodec<Vec2> : PlainFieldCodec<Vec2> {
    static bool Read(const FieldReader& r, Vec2& out) { return r.ReadFloats(&out.x, 2); }
};

template <>
struct FieldCodec<Vec3> : PlainFieldCodec<Vec3> {
    static bool Read(const FieldReader& r, Vec3& out) { return r.ReadFloats(&out.x, 3); }
};

/// Vec4 and Color are one type: four numbers, or a colour written "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Vec4> : PlainFieldCodec<Vec4> {
    static bool Read(const FieldReader& r, Vec4& out) { return r.ReadColor(out); }
};

template <class U>
    requires HasFieldCodec<U>
struct FieldCodec<std::vector<U>> {
    using Element = FieldCodec<U>;
    using Stored = std::vector<typename Element::Stored>;
    static constexpr bool kDeferred = Element::kDeferred;
    static bool IsDeferred(const Stored& stored) {
        for (const auto& item : stored) {
            if (StoredIsDeferred<Element>(item)) return true;
        }
        return false;
    }

    static bool Read(const FieldReader& r, Stored& out) {
        if (!r.IsArray()) return r.Fail("expected an array");
        out.resize(r.Size());
        for (size_t i = 0; i < out.size(); ++i) {
            if (!Element::Read(r.Element(i), out[i])) return false;
        }
        return true;
    }
    static bool Check(const Stored& stored, const TemplateNode& root, std::string& error) {
        for (const auto& item : stored) {
            if (StoredIsDeferred<Element>(item) && !Element::Check(item, root, error)) return false;
        }
        return true;
    }
    static bool Make(const Stored& stored, GameObject& root, std::vector<U>& out) {
        out.clear();
        out.resize(stored.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            if (!Element::Make(stored[i], root, out[i])) return false;
        }
        return true;
    }
};

/// A path to an object of the same template (null: no object).
struct TemplatePathRef {
    bool set = false;
    std::string path;
};

/// What the two kinds of in-template reference below share: reading the path and
/// finding the node it names.
struct TemplatePathRefCodec {
    using Stored = TemplatePathRef;
    static constexpr bool kDeferred = true;

    static bool Read(const FieldReader& r, Stored& out) {
        if (r.IsNull()) return true;
        out.set = true;
        return r.ReadString(out.path);
    }
    /// The node `stored` names, or nullptr with `error` set.
    static const TemplateNode* FindNode(const Stored& stored, const TemplateNode& root, std::string& error) {
        const TemplateNode* node = template_paths::FindNode(root, stored.path);
        if (!node) error = "no object at '" + stored.path + "' in this template";
        return node;
    }
};

/// References to objects of the copy (Ref<GameObject>) or to their components (Ref<SomeComponent>).
template <class C>
    requires(std::is_same_v<C, GameObject> || std::is_base_of_v<Component, C>)
struct FieldCodec<Ref<C>> : TemplatePathRefCodec {
    static bool Check(const Stored& stored, const TemplateNode& root, std::string& error) {
        if (!stored.set) return true;
        const TemplateNode* node = FindNode(stored, root, error);
        if (!node) return false;
        if constexpr (!std::is_same_v<C, GameObject>) {
            if (!template_paths::NodeHasComponent(*node, [](const ComponentType& t) { return t.IsA<C>(); })) {
                error = "the object at '" + stored.path + "' has no " + ShortTypeName<C>();
                return false;
            }
        }
        return true;
    }
    static bool Make(const Stored& stored, GameObject& root, Ref<C>& out) {
        out.Reset();
        if (!stored.set) return true;
        GameObject* object = template_paths::FindObject(root, stored.path);
        if (!object) return false;
        if constexpr (std::is_same_v<C, GameObject>) {
            out = object;
        } else {
            C* component = object->GetComponent<C>();
            if (!component) return false;
            out = component;
        }
        return true;
    }
};

/// References to the transform of an object of the copy. A TransformRef<RectTransform>
/// needs an object that has a "rect" in the template.
template <class T>
    requires std::is_base_of_v<Transform, T>
struct FieldCodec<TransformRef<T>> : TemplatePathRefCodec {
    static bool Check(const Stored& stored, const TemplateNode& root, std::string& error) {
        if (!stored.set) return true;
        const TemplateNode* node = FindNode(stored, root, error);
        if (!node) return false;
        if constexpr (std::is_same_v<T, RectTransform>) {
            if (!template_paths::NodeHasRect(*node)) {
                error = "the object at '" + stored.path + "' has no rect";
                return false;
            }
        }
        return true;
    }
    static bool Make(const Stored& stored, GameObject& root, TransformRef<T>& out) {
        out.Reset();
        if (!stored.set) return true;
        GameObject* object = template_paths::FindObject(root, stored.path);
        T* transform = object ? dynamic_cast<T*>(&object->transform()) : nullptr;
        if (!transform) return false;
        out = transform;
        return true;
    }
};

/// Plain structs held in components (animation states, sprite references...) list
/// their fields once, like components do, and are written as JSON objects:
///
///     GAME_STRUCT(AnimationEvent, field("time", &AnimationEvent::time), field("operation", &AnimationEvent::operation));
///
/// Keys left out keep the struct's default values. See FieldList.h for the macro.
template <class S>
struct StructFields;

template <class S>
concept HasStructFields = requires {
    { StructFields<S>::Get() } -> std::same_as<const std::vector<BasicFieldSpec<S>>&>;
};

template <class S>
struct StructFieldCodec {
    struct Value {
        size_t index = 0;  ///< the field's place in the struct's list; values are applied in that order
        std::shared_ptr<const BasicFieldValue<S>> value;
    };
    using Stored = std::vector<Value>;
    static constexpr bool kDeferred = false;

    static bool IsDeferred(const Stored& stored) {
        for (const Value& v : stored) {
            if (v.value->deferred()) return true;
        }
        return false;
    }
    static bool Read(const FieldReader& r, Stored& out) {
        if (!r.IsObject()) return r.Fail("expected an object");
        const auto& fields = StructFields<S>::Get();
        out.clear();
        for (const std::string& key : r.Keys()) {
            const FieldReader member = r.Member(key);
            size_t index = 0;
            while (index < fields.size() && fields[index].name != key) ++index;
            if (index == fields.size()) return member.Fail("unknown field '" + key + "' of " + ShortTypeName<S>());
            auto value = fields[index].read(member);
            if (!value) return member.Fail("unreadable value");
            out.push_back({index, std::move(value)});
        }
        std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) { return a.index < b.index; });
        return true;
    }
    static bool Check(const Stored& stored, const TemplateNode& root, std::string& error) {
        for (const Value& v : stored) {
            if (v.value->deferred() && !v.value->Check(root, error)) return false;
        }
        return true;
    }
    static bool Make(const Stored& stored, GameObject& root, S& out) {
        out = S{};
        for (const Value& v : stored) {
            if (!v.value->Apply(out, root)) return false;
        }
        return true;
    }
};

template <class S>
    requires HasStructFields<S>
struct FieldCodec<S> : StructFieldCodec<S> {};

template <class T>
concept StoreLoadable = requires(const std::string& file) {
    T::kFileExtension;
    { T::LoadFromFile(file) } -> std::convertible_to<std::shared_ptr<T>>;
};

/// Asset kinds whose absence never stops the game (a paint, a sound) offer a shared
/// stand-in that shows it is missing: `static std::shared_ptr<T> Placeholder()`.
template <class T>
concept HasPlaceholder = requires {
    { T::Placeholder() } -> std::convertible_to<std::shared_ptr<T>>;
};

/// Other templates, resources and assets by path (null: none). Resolved when the
/// template loads. A path that finds nothing gives the kind's placeholder, with a
/// note, when it has one; it is left empty, with a note, where the field allows
/// missing references; and is an error otherwise.
template <class T>
struct AssetFieldCodec : PlainFieldCodec<std::shared_ptr<T>> {
    static bool Read(const FieldReader& r, std::shared_ptr<T>& out) {
        out.reset();
        if (r.IsNull()) return true;
        std::string path;
        if (!r.ReadString(path)) return false;
        if (AssetResolvers::Has<T>()) {
            out = AssetResolvers::Resolve<T>(path);
        } else if constexpr (StoreLoadable<T>) {
            out = Resources::Load<T>(path);
        } else {
            return r.Fail("nothing can load a " + ShortTypeName<T>() + " from a path");
        }
        if (out) return true;
        const std::string missing = "no " + ShortTypeName<T>() + " at '" + path + "'";
        // Said once, where it is first named: the same missing paint is named by every car.
        const bool first = Resources::FirstReport(ShortTypeName<T>() + "|" + path);
        if constexpr (HasPlaceholder<T>) {
            out = T::Placeholder();
            if (first) r.Note(missing + "; a placeholder stands in (said once)");
            return true;
        }
        if (r.missingAllowed()) {
            if (first) r.Note(missing + "; left empty (said once)");
            return true;
        }
        return r.Fail(missing);
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> : AssetFieldCodec<T> {};
