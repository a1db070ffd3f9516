/*
 * Keeps a table of callable operations by component type and name, and runs a named one on the
 * components of an object. Animator events reach component code this way.
 */
#include "platform/anim/ComponentOperations.h"

#include <map>
#include <vector>

#include "platform/scene/GameObject.h"

namespace {
using Table = std::map<std::type_index, std::map<std::string, ComponentOperations::Operation, std::less<>>>;
// Built on first use, so a registration made during static initialisation finds the table ready.
Table& Operations() {
    static Table table;
    return table;
}

const ComponentOperations::Operation* Find(const Component& component, std::string_view name) {
    const Table& table = Operations();
    // Matches the exact run-time type: an operation registered for a base class is not found on a
    // derived component.
    auto type = table.find(std::type_index(typeid(component)));
    if (type == table.end()) return nullptr;
    auto op = type->second.find(name);
    return op == type->second.end() ? nullptr : &op->second;
}
}  // namespace

void ComponentOperations::RegisterFor(std::type_index type, std::string name, Operation operation) {
    Operations()[type][std::move(name)] = std::move(operation);
}

bool ComponentOperations::Has(const Component& component, std::string_view name) {
    return Find(component, name) != nullptr;
}

int ComponentOperations::Invoke(GameObject& object, std::string_view name) {
    // The call may add or remove components: work on handles taken first.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    int called = 0;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->isMarkedForDestroy()) continue;
        if (const Operation* op = Find(*c, name)) {
            // Calling a copy keeps the function alive even if the call replaces its own table
            // entry.
            const Operation copy = *op;
            copy(*c);
            ++called;
        }
    }
    return called;
}
