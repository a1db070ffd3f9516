#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/FieldCodec.h"

/// Every component class that templates may name registers itself once, in its
/// own .cpp, with its designer fields as a short list:
///
///     GAME_COMPONENT(Rigidbody, field("mass", &Rigidbody::mass), field("isKinematic", &Rigidbody::isKinematic))
///
/// A template then writes `"components": {"Rigidbody": {"mass": 2, "isKinematic": true}}`.
/// Fields may be members of a base class. GAME_COMPONENT_NAMED gives a type name
/// other than the class name (for classes inside a namespace).
class ComponentRegistry {
public:
    template <class T>
    static bool Register(std::string typeName, std::vector<FieldSpec> fields) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "registered components need a default constructor");
        return Add(std::make_unique<ComponentType>(
            std::move(typeName), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            std::move(fields)));
    }

    /// The registered type of this name, or nullptr.
    static const ComponentType* Find(std::string_view typeName);
    /// Every registered type name, sorted.
    static std::vector<std::string> Names();

private:
    static bool Add(std::unique_ptr<ComponentType> type);
};

/// A field stored in a member of the component (or of one of its bases).
template <class C, class M>
class MemberFieldValue final : public FieldValue {
public:
    using Codec = FieldCodec<M>;
    MemberFieldValue(M C::*member, typename Codec::Stored stored) : member_(member), stored_(std::move(stored)) {}

    bool deferred() const override { return Codec::kDeferred; }
    bool Check(const TemplateNode& root, std::string& error) const override {
        return Codec::Check(stored_, root, error);
    }
    bool Apply(Component& target, GameObject& copyRoot) const override {
        return Codec::Make(stored_, copyRoot, static_cast<C&>(target).*member_);
    }

private:
    M C::*member_;
    typename Codec::Stored stored_;
};

/// The field `name` of component class T, kept in `member`.
template <class T, class C, class M>
FieldSpec FieldOf(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    static_assert(HasFieldCodec<M>, "templates cannot set a field of this type");
    FieldSpec spec;
    spec.name = std::move(name);
    spec.read = [member](const FieldReader& reader) -> std::shared_ptr<const FieldValue> {
        typename FieldCodec<M>::Stored stored{};
        if (!FieldCodec<M>::Read(reader, stored)) return nullptr;
        return std::make_shared<MemberFieldValue<C, M>>(member, std::move(stored));
    };
    return spec;
}

#define GAME_REGISTRY_CAT2(a, b) a##b
#define GAME_REGISTRY_CAT(a, b) GAME_REGISTRY_CAT2(a, b)

#define GAME_COMPONENT_NAMED(Type, typeName, ...)                                                          \
    namespace {                                                                                            \
    [[maybe_unused]] const bool GAME_REGISTRY_CAT(gameComponentRegistered_, __LINE__) =                    \
        ::ComponentRegistry::Register<Type>(typeName, [] {                                                 \
            [[maybe_unused]] auto field = [](std::string name, auto member) {                              \
                return ::FieldOf<Type>(std::move(name), member);                                           \
            };                                                                                             \
            return std::vector<::FieldSpec>{__VA_ARGS__};                                                  \
        }());                                                                                              \
    }                                                                                                      \
    static_assert(true, "GAME_COMPONENT is used with a semicolon")

#define GAME_COMPONENT(Type, ...) GAME_COMPONENT_NAMED(Type, #Type __VA_OPT__(, ) __VA_ARGS__)
