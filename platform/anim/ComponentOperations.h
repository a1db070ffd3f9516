#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

class Component;
class GameObject;

/// Public operations of component classes that data (animation events) may call by
/// name. Each class registers its callable operations once:
///
///     ComponentOperations::Register<UILeave>("AnimationDone", [](UILeave& d) { d.AnimationDone(); });
class ComponentOperations {
public:
    using Operation = std::function<void(Component&)>;

    template <class T, class Fn>
    static void Register(std::string name, Fn fn) {
        RegisterFor(std::type_index(typeid(T)), std::move(name),
                    [fn](Component& c) { fn(static_cast<T&>(c)); });
    }

    /// Calls the operation on every component of the object that has one by this
    /// name; returns how many were called.
    static int Invoke(GameObject& object, std::string_view name);
    static bool Has(const Component& component, std::string_view name);

private:
    static void RegisterFor(std::type_index type, std::string name, Operation operation);
};
