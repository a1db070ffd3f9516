#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Sprite.h"

/// A set of sprites on one texture, loaded as a resource: "Sprites/UI" reads
/// Sprites/UI.atlas (the index) and Sprites/UI.png (the picture). The index has one
/// sprite per line, `name x y width height [left bottom right top]` in pixels from the
/// picture's top-left; '#' starts a comment. Sprites keep the index order, so a
/// sprite set can name them by number.
class SpriteAtlas {
public:
    static constexpr std::string_view kFileExtension = ".atlas";
    static std::shared_ptr<SpriteAtlas> LoadFromFile(const std::string& file);
    /// Builds an atlas from index text and a texture (bad lines are skipped with a log line).
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view indexText, std::shared_ptr<Texture> texture,
                                              const std::string& sourceName);

    /// The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    /// The sprite at that index in index order, or nullptr.
    const Sprite* At(int index) const;
    int count() const { return static_cast<int>(sprites_.size()); }
    const std::vector<Sprite>& sprites() const { return sprites_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, size_t> byName_;
};

/// A sprite named by atlas path and sprite name ("Sprites/UI", "coin"); a missing
/// atlas or sprite logs once and gives nullptr; so does a lookup with no engine running
/// (nothing would keep the atlas).
const Sprite* FindSprite(const std::string& atlasPath, std::string_view spriteName);
