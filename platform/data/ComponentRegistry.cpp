#include "platform/data/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "platform/base/Log.h"

namespace {

// Ordered by name so that listings are stable. Function-local: registrations run
// while the program's files are being initialised, in no particular order.
std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
    return types;
}

}  // namespace

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    auto& types = Types();
    auto it = types.find(type->name());
    if (it != types.end()) {
        Log::Warning("component type '" + type->name() + "' is registered twice; the first registration stays");
        return false;
    }
    const std::string name = type->name();
    types.emplace(name, std::move(type));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) {
    auto& types = Types();
    auto it = types.find(typeName);
    return it == types.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

const FieldSpec* ComponentType::FindField(std::string_view fieldName) const {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const FieldSpec& f) { return f.name == fieldName; });
    return it == fields_.end() ? nullptr : &*it;
}

bool ComponentType::Probe(const std::type_info& target, bool (*test)(const Component&)) const {
    const std::type_index key(target);
    auto it = probes_.find(key);
    if (it != probes_.end()) return it->second;
    // A scratch instance that is never attached to an object: only its class is asked.
    std::unique_ptr<Component> scratch = Create();
    const bool result = scratch && test(*scratch);
    probes_.emplace(key, result);
    return result;
}
