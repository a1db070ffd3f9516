#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentType.h"
#include "platform/data/FieldList.h"

/// Every component class that templates may name registers itself once, in its
/// own .cpp, with its designer fields as a short list:
///
///     GAME_COMPONENT(Rigidbody, field("mass", &Rigidbody::mass), field("isKinematic", &Rigidbody::isKinematic))
///
/// A template then writes `"components": {"Rigidbody": {"mass": 2, "isKinematic": true}}`.
/// Fields may be members of a base class; `property(...)` writes one through a
/// setter (see FieldList.h). GAME_COMPONENT_NAMED gives a type name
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

#define GAME_REGISTRY_CAT2(a, b) a##b
#define GAME_REGISTRY_CAT(a, b) GAME_REGISTRY_CAT2(a, b)

#define GAME_COMPONENT_NAMED(Type, typeName, ...)                                                          \
    namespace {                                                                                            \
    [[maybe_unused]] const bool GAME_REGISTRY_CAT(gameComponentRegistered_, __LINE__) =                    \
        ::ComponentRegistry::Register<Type>(typeName, [] {                                                 \
            GAME_FIELD_HELPERS(Type);                                                                      \
            return std::vector<::FieldSpec>{__VA_ARGS__};                                                  \
        }());                                                                                              \
    }                                                                                                      \
    static_assert(true, "GAME_COMPONENT is used with a semicolon")

#define GAME_COMPONENT(Type, ...) GAME_COMPONENT_NAMED(Type, #Type __VA_OPT__(, ) __VA_ARGS__)
