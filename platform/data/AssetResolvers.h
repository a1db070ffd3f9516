#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

/// Turns a path written in a template into an asset of type T (a mesh, a
/// material, a sprite...). Each asset kind registers one resolver, typically from
/// the system that owns that kind:
///
///     AssetResolvers::Register<Material>([](const std::string& path) { return Materials::Find(path); });
///
/// A template field of type std::shared_ptr<Material> then accepts a path string.
/// Types that the resource store can read (they have kFileExtension and
/// LoadFromFile) need no resolver; a registered resolver wins over the store.
class AssetResolvers {
public:
    template <class T>
    using Resolver = std::function<std::shared_ptr<T>(const std::string& path)>;

    /// Sets (or replaces) the resolver of T.
    template <class T>
    static void Register(Resolver<T> resolve) {
        // Assets handed out as shared_ptr<const T> (meshes) are kept as void like any other.
        Table()[std::type_index(typeid(T))] = [resolve = std::move(resolve)](const std::string& path) {
            return std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(resolve(path)));
        };
    }
    template <class T>
    static void Unregister() {
        Table().erase(std::type_index(typeid(T)));
    }
    template <class T>
    static bool Has() {
        return Table().count(std::type_index(typeid(T))) > 0;
    }
    /// The asset at `path`, or empty when there is no resolver or it finds nothing.
    template <class T>
    static std::shared_ptr<T> Resolve(const std::string& path) {
        auto& table = Table();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second(path));
    }

private:
    using Erased = std::function<std::shared_ptr<void>(const std::string&)>;
    static std::unordered_map<std::type_index, Erased>& Table();
};
