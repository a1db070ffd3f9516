#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/data/FieldCodec.h"

/// How a class lists its designer fields for templates. A field is either a member
/// written directly, or a property written through the class's setter so that the
/// setter's rules hold (clamping, groups, refusals):
///
///     field("color", &Image::color)
///     property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)   // getter, setter
///     property("volume", &AudioSource::SetVolume)                         // setter only
///
/// Fields are applied in the order they are listed, whatever the order in the
/// file, so a setter sees the fields it depends on (list a slider's range before
/// its value).

/// A field stored in a member of the target (or of one of its bases).
template <class Target, class C, class M>
class MemberFieldValue final : public BasicFieldValue<Target> {
public:
    using Codec = FieldCodec<M>;
    MemberFieldValue(M C::*member, typename Codec::Stored stored) : member_(member), stored_(std::move(stored)) {}

    bool deferred() const override { return StoredIsDeferred<Codec>(stored_); }
    bool Check(const TemplateNode& root, std::string& error) const override {
        return Codec::Check(stored_, root, error);
    }
    bool Apply(Target& target, GameObject& copyRoot) const override {
        return Codec::Make(stored_, copyRoot, static_cast<C&>(target).*member_);
    }

private:
    M C::*member_;
    typename Codec::Stored stored_;
};

/// A field written through a setter of the target's class. With a getter, the
/// value starts from what the target holds before the template's value is made.
template <class Target, class C, class M, class Getter, class Setter>
class PropertyFieldValue final : public BasicFieldValue<Target> {
public:
    using Codec = FieldCodec<M>;
    PropertyFieldValue(Getter getter, Setter setter, typename Codec::Stored stored)
        : getter_(getter), setter_(setter), stored_(std::move(stored)) {}

    bool deferred() const override { return StoredIsDeferred<Codec>(stored_); }
    bool Check(const TemplateNode& root, std::string& error) const override {
        return Codec::Check(stored_, root, error);
    }
    bool Apply(Target& target, GameObject& copyRoot) const override {
        C& object = static_cast<C&>(target);
        M value{};
        if constexpr (!std::is_same_v<Getter, std::nullptr_t>) value = (object.*getter_)();
        if (!Codec::Make(stored_, copyRoot, value)) return false;
        (object.*setter_)(std::move(value));
        return true;
    }

private:
    Getter getter_;
    Setter setter_;
    typename Codec::Stored stored_;
};

namespace field_list_detail {
/// Component fields are applied to a Component (the registry holds them by that
/// type); struct fields to the struct itself.
template <class T>
using Target = std::conditional_t<std::is_base_of_v<Component, T>, Component, T>;

template <class Setter>
struct SetterTraits;
template <class C, class A>
struct SetterTraits<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
};
template <class C, class A>
struct SetterTraits<void (C::*)(A) noexcept> : SetterTraits<void (C::*)(A)> {};

template <class Target, class Value, class SpecType = BasicFieldSpec<Target>, class Make>
SpecType MakeSpec(std::string name, Make make) {
    static_assert(HasFieldCodec<Value>, "templates cannot set a field of this type");
    SpecType made;
    made.name = std::move(name);
    made.read = [make](const FieldReader& reader) -> std::shared_ptr<const BasicFieldValue<Target>> {
        typename FieldCodec<Value>::Stored stored{};
        if (!FieldCodec<Value>::Read(reader, stored)) return nullptr;
        return make(std::move(stored));
    };
    return made;
}
}  // namespace field_list_detail

/// The field `name` of class T, kept in `member`.
template <class T, class C, class M>
BasicFieldSpec<field_list_detail::Target<T>> FieldOf(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    using Target = field_list_detail::Target<T>;
    return field_list_detail::MakeSpec<Target, M>(std::move(name), [member](typename FieldCodec<M>::Stored stored) {
        return std::make_shared<MemberFieldValue<Target, C, M>>(member, std::move(stored));
    });
}

/// The field `name` of class T, written through `setter` (and read through `getter`, if given).
template <class T, class Getter, class Setter>
BasicFieldSpec<field_list_detail::Target<T>> PropertyOf(std::string name, Getter getter, Setter setter) {
    using Traits = field_list_detail::SetterTraits<Setter>;
    using C = typename Traits::Class;
    using M = typename Traits::Value;
    static_assert(std::is_base_of_v<C, T>, "the setter belongs to another class");
    static_assert(std::is_default_constructible_v<M>, "a property's value needs a default constructor");
    using Target = field_list_detail::Target<T>;
    return field_list_detail::MakeSpec<Target, M>(
        std::move(name), [getter, setter](typename FieldCodec<M>::Stored stored) {
            return std::make_shared<PropertyFieldValue<Target, C, M, Getter, Setter>>(getter, setter,
                                                                                       std::move(stored));
        });
}

template <class T, class Setter>
BasicFieldSpec<field_list_detail::Target<T>> PropertyOf(std::string name, Setter setter) {
    return PropertyOf<T>(std::move(name), nullptr, setter);
}

/// A designer field whose references may find nothing (see FieldReader::AllowingMissing):
///     OptionalRefs(field("skins", &GameManager::skins))
template <class Target>
BasicFieldSpec<Target> OptionalRefs(BasicFieldSpec<Target> designerField) {
    designerField.read = [inner = std::move(designerField.read)](const FieldReader& reader) {
        return inner(reader.AllowingMissing());
    };
    return designerField;
}

/// The `field` and `property` helpers of a field list of class Type.
#define GAME_FIELD_HELPERS(Type)                                                      \
    [[maybe_unused]] auto field = [](std::string name, auto member) {                 \
        return ::FieldOf<Type>(std::move(name), member);                              \
    };                                                                                \
    [[maybe_unused]] auto property = [](std::string name, auto... accessors) {        \
        return ::PropertyOf<Type>(std::move(name), accessors...);                     \
    }

/// The field list of a plain struct (see FieldCodec.h). Use it at namespace scope
/// before any field of that struct is listed.
#define GAME_STRUCT(Type, ...)                                                        \
    template <>                                                                       \
    struct StructFields<Type> {                                                       \
        static const std::vector<BasicFieldSpec<Type>>& Get() {                       \
            static const std::vector<BasicFieldSpec<Type>> fields = [] {              \
                GAME_FIELD_HELPERS(Type);                                             \
                return std::vector<BasicFieldSpec<Type>>{__VA_ARGS__};                \
            }();                                                                      \
            return fields;                                                            \
        }                                                                             \
    }
