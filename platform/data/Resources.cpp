#include "platform/data/Resources.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/base/Log.h"

namespace {

struct Cached {
    std::shared_ptr<void> resource;
    bool (*inUse)(const void*) = nullptr;
    /// Provided, or of a type that hands out plain pointers: never forgotten on its own.
    bool kept = false;
};

/// A stamp that grows with every cache made or cleared, across engines: only compared.
uint64_t NextCacheGeneration() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

/// The running engine's loaded resources: they go with the engine.
struct ResourceCache {
    std::unordered_map<std::string, Cached> cache;
    /// Files that were there but could not be read, by key.
    std::unordered_set<std::string> failed;
    std::unordered_set<std::string> reported;
    uint64_t generation = NextCacheGeneration();
};

/// Nullptr when no engine runs: then nothing is kept and every load reads afresh.
ResourceCache* TheCache() { return Engine::CurrentPart<ResourceCache>(); }

/// Where the built assets are: a setting of the program (like the log level), chosen
/// once at start, not state of a run.
std::string& RootFolder() {
    static std::string root = "assets";
    return root;
}

}  // namespace

void Resources::SetRoot(const std::string& assetDir) {
    RootFolder() = assetDir;
    ClearCache();
}

const std::string& Resources::Root() { return RootFolder(); }

std::string Resources::ChooseRoot(const std::string& fromCommandLine) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    if (const char* env = std::getenv("GAME_ASSETS"); env && *env) return env;
    std::string programDir = ".";
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    std::filesystem::path dir(programDir);
    if (!dir.has_filename()) dir = dir.parent_path();  // "/a/b/" names the folder b
    return (dir.parent_path() / "assets").string();
}

std::string Resources::FileFor(std::string_view path, std::string_view extension) {
    // Resource paths are relative names inside the asset folder; nothing may climb out of it.
    std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return RootFolder() + "/" + std::string(path) + std::string(extension);
}

std::string Resources::ShownName(const std::string& file) {
    const std::string& root = Root();
    if (!root.empty() && file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0 &&
        file[root.size()] == '/') {
        return file.substr(root.size() + 1);
    }
    return file;
}

std::string Resources::StemOf(std::string_view path, std::string_view extension) {
    const auto slash = path.find_last_of('/');
    std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (stem.ends_with(extension)) stem.remove_suffix(extension.size());
    return std::string(stem);
}

bool Resources::ReadFile(const std::string& file, std::string& contents) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    contents = text.str();
    return !in.bad();
}

void Resources::ClearCache() {
    if (ResourceCache* store = TheCache()) *store = ResourceCache{};
}

uint64_t Resources::CacheGeneration() {
    const ResourceCache* store = TheCache();
    return store ? store->generation : 0;
}

bool Resources::FirstReport(const std::string& what) {
    ResourceCache* store = TheCache();
    return !store || store->reported.insert(what).second;
}

bool Resources::HasFailed(const std::string& key) {
    const ResourceCache* store = TheCache();
    return store && store->failed.count(key) > 0;
}

void Resources::RememberFailure(const std::string& key) {
    if (ResourceCache* store = TheCache()) store->failed.insert(key);
}

std::string Resources::Key(const char* typeName, const std::string& path) { return std::string(typeName) + "|" + path; }

std::shared_ptr<void> Resources::FindCached(const std::string& key) {
    ResourceCache* store = TheCache();
    if (!store) return nullptr;
    auto it = store->cache.find(key);
    return it == store->cache.end() ? nullptr : it->second.resource;
}

void Resources::Store(const std::string& key, std::shared_ptr<void> resource, InUseCheck inUse, bool kept) {
    if (ResourceCache* store = TheCache()) store->cache[key] = Cached{std::move(resource), inUse, kept};
}

size_t Resources::ReleaseUnused() {
    ResourceCache* store = TheCache();
    if (!store) return 0;
    auto& cache = store->cache;
    size_t released = 0;
    // Forgetting one resource (a template) may let go of others it held (its materials):
    // go round until a pass forgets nothing.
    for (bool again = true; again;) {
        again = false;
        std::vector<std::shared_ptr<void>> going;  // let go of after the walk, outside the map
        for (auto it = cache.begin(); it != cache.end();) {
            const Cached& c = it->second;
            const bool held = c.kept || !c.resource || c.resource.use_count() > 1 ||
                              (c.inUse && c.inUse(c.resource.get()));
            if (held) {
                ++it;
                continue;
            }
            going.push_back(std::move(it->second.resource));
            it = cache.erase(it);
            ++released;
            again = true;
        }
    }
    return released;
}

size_t Resources::CachedCount() {
    const ResourceCache* store = TheCache();
    return store ? store->cache.size() : 0;
}

bool Resources::Keeping() { return Engine::Current() != nullptr; }

bool Resources::FileExists(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

uint64_t Resources::CurrentFrame() {
    Engine* engine = Engine::Current();
    return engine ? engine->clock().frameCount : 0;
}

std::shared_ptr<TextAsset> TextAsset::LoadFromFile(const std::string& file) {
    auto asset = std::make_shared<TextAsset>();
    if (!Resources::ReadFile(file, asset->text)) {
        Log::Warning("cannot read text resource " + file);
        return nullptr;
    }
    return asset;
}
