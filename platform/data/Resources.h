#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

/// The resource store: a resource is addressed by a path without extension
/// ("Prefabs/UI/Shop", "Audio/SFX/Coin", "Name") under the built asset folder.
/// Results are typed: each resource type T says which file extension it is read
/// from (`T::kFileExtension`) and how (`T::LoadFromFile(file)`), so a template
/// asked for as an audio clip is simply missing. A missing or unreadable resource
/// gives an empty result, never a crash. Loaded resources are kept, so every load
/// of the same path returns the same object; so are failed reads, so a damaged file
/// is read (and its one log line written) once per run, not at every use. Loaded
/// resources stay until `ReleaseUnused` finds that nothing holds them any more, and
/// go with the running engine, which owns them (with no engine running, nothing is
/// kept). The asset folder is a setting of the program and outlives engines.
class Resources {
public:
    /// The built asset folder; set once at start (tests point it elsewhere).
    static void SetRoot(const std::string& assetDir);
    static const std::string& Root();
    /// The asset folder a run uses: `fromCommandLine` when given, else the
    /// GAME_ASSETS environment variable, else the folder "assets" beside the
    /// program's folder (<program dir>/../assets).
    static std::string ChooseRoot(const std::string& fromCommandLine);
    /// The file a resource path maps to, or "" when the path is not a plain relative path.
    static std::string FileFor(std::string_view path, std::string_view extension);
    /// A file's name as messages show it: relative to the asset folder when inside it.
    static std::string ShownName(const std::string& file);
    /// The last part of a path without `extension` ("Materials/Red.mat.json" -> "Red").
    static std::string StemOf(std::string_view path, std::string_view extension);
    /// The whole content of a file; false (and nothing logged) when it cannot be read.
    static bool ReadFile(const std::string& file, std::string& contents);
    /// Forgets every loaded resource and every failed read.
    static void ClearCache();
    /// Grows with every ClearCache: what was looked up before may now be another object.
    static uint64_t CacheGeneration();
    /// True the first time `what` (say "Material|Materials/PaintRed" that is missing)
    /// is asked about since the cache was last cleared: one log line per missing
    /// resource, however many templates name it.
    static bool FirstReport(const std::string& what);
    /// Forgets the loaded resources that nothing outside the store holds any more, so a
    /// level's stage and shortcut go with the level. Only types that say so take part
    /// (`static constexpr bool kReleasedWhenUnused = true;`: templates and meshes; sprite
    /// atlases and fonts hand out plain pointers and stay), and a type that hands out
    /// parts of itself (a mesh file's mesh) says whether they are still used with `bool
    /// InUse() const`. Provided resources always stay. Returns how many were forgotten.
    static size_t ReleaseUnused();
    /// How many resources the store holds (for tests and diagnostics).
    static size_t CachedCount();
    /// True while loaded resources are kept: an engine runs. Whatever hands out plain
    /// pointers into a resource (a sprite of an atlas) needs this.
    static bool Keeping();

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        const std::string key = Key(typeid(T).name(), path);
        if (auto cached = FindCached(key)) return std::static_pointer_cast<T>(cached);
        if (HasFailed(key)) return {};
        const std::string file = FileFor(path, T::kFileExtension);
        if (file.empty() || !FileExists(file)) return {};
        std::shared_ptr<T> loaded = T::LoadFromFile(file);
        if (loaded) {
            Store(key, loaded, Releasable<T>() ? &PartsInUse<T> : nullptr, !Releasable<T>());
        } else {
            RememberFailure(key);
        }
        return loaded;
    }

    /// Makes `resource` what every later load of `path` as a T returns: a resource
    /// made at run time (a camera's picture offered as a sprite atlas). Empty forgets it.
    template <class T>
    static void Provide(const std::string& path, std::shared_ptr<T> resource) {
        Store(Key(typeid(T).name(), path), std::move(resource), nullptr, true);
    }

    /// An asynchronous load; its result is ready on a later frame (poll `isDone`).
    template <class T>
    class Request {
    public:
        bool isDone() const;
        /// The loaded resource once done (empty if it is missing).
        std::shared_ptr<T> asset() const { return isDone() ? asset_ : nullptr; }

    private:
        friend class Resources;
        std::shared_ptr<T> asset_;
        uint64_t readyFrame_ = 0;
    };

    template <class T>
    static std::shared_ptr<Request<T>> LoadAsync(const std::string& path) {
        auto request = std::make_shared<Request<T>>();
        request->asset_ = Load<T>(path);
        request->readyFrame_ = CurrentFrame() + 1;
        return request;
    }

    static uint64_t CurrentFrame();

private:
    using InUseCheck = bool (*)(const void* resource);
    template <class T>
    static constexpr bool Releasable() {
        if constexpr (requires { T::kReleasedWhenUnused; }) {
            return T::kReleasedWhenUnused;
        } else {
            return false;
        }
    }
    template <class T>
    static bool PartsInUse(const void* resource) {
        if constexpr (requires(const T& t) { t.InUse(); }) {
            return static_cast<const T*>(resource)->InUse();
        } else {
            return false;
        }
    }
    static std::string Key(const char* typeName, const std::string& path);
    static std::shared_ptr<void> FindCached(const std::string& key);
    /// `kept`: never forgotten by ReleaseUnused (provided, or of a type that does not take part).
    static void Store(const std::string& key, std::shared_ptr<void> resource, InUseCheck inUse, bool kept);
    static bool HasFailed(const std::string& key);
    static void RememberFailure(const std::string& key);
    static bool FileExists(const std::string& file);
};

template <class T>
bool Resources::Request<T>::isDone() const {
    return CurrentFrame() >= readyFrame_;
}

/// A text resource (.txt): its whole text.
struct TextAsset {
    static constexpr std::string_view kFileExtension = ".txt";
    static std::shared_ptr<TextAsset> LoadFromFile(const std::string& file);
    std::string text;
};
