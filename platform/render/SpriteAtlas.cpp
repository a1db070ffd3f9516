/*
 * Turns an index text and its picture into sprites that can be found by name or by position.
 * Loading reads both files and hands them to the parser, which checks each line and works out
 * texture coordinates; an unreadable picture is replaced, so the sprites still exist. The sprites
 * stay in one list and the name map holds positions in it. Lookups return pointers into that list,
 * good only while the atlas lives.
 */
#include "platform/render/SpriteAtlas.h"

#include <sstream>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Texture.h"

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFromFile(const std::string& file) {
    std::string text;
    if (!Resources::ReadFile(file, text)) {
        Log::Error("cannot open the sprite atlas " + file);
        return nullptr;
    }
    // Cuts the extension by length, so `file` must end in it: "UI.atlas" becomes "UI.png".
    const std::string picture = file.substr(0, file.size() - kFileExtension.size()) + ".png";
    std::shared_ptr<Texture> texture = Texture::LoadFromFile(picture);
    if (!texture) {
        Log::Error("sprite atlas " + file + " has no readable picture; its sprites show the missing-image check");
        texture = Texture::Missing();
    }
    return Parse(text, texture, file);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view indexText, std::shared_ptr<Texture> texture,
                                                const std::string& sourceName) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture_ = texture ? texture : Texture::Missing();
    // The replacement's size says nothing about the real picture, so the check against the edges
    // is skipped and each sprite shows the whole texture.
    const bool missing = atlas->texture_ == Texture::Missing();
    const float tw = static_cast<float>(std::max(atlas->texture_->width(), 1));
    const float th = static_cast<float>(std::max(atlas->texture_->height(), 1));
    std::istringstream lines{std::string(indexText)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Cut before the fields are read, so a name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        Sprite sprite;
        float x = 0, y = 0, w = 0, h = 0;
        if (!(fields >> sprite.name)) continue;  // blank line
        if (!(fields >> x >> y >> w >> h) || w <= 0 || h <= 0 || x < 0 || y < 0 ||
            (!missing && (x + w > tw || y + h > th))) {
            Log::Warning(sourceName + ":" + std::to_string(lineNumber) + ": bad sprite line, skipped");
            continue;
        }
        float l = 0, b = 0, r = 0, t = 0;
        // Borders count only when all four can be read; otherwise they stay zero.
        if (fields >> l >> b >> r >> t) sprite.border = Vec4(l, b, r, t);
        sprite.texture = atlas->texture_;
        sprite.size = Vec2(w, h);
        // The index measures down from the top but v runs up from the bottom, so v is flipped. On
        // a 100 x 200 picture, x 10, y 20, width 30 and height 40 give (0.1, 0.7, 0.4, 0.9).
        sprite.uv = missing ? Vec4(0, 0, 1, 1) : Vec4(x / tw, 1.0f - (y + h) / th, (x + w) / tw, 1.0f - y / th);
        if (atlas->byName_.count(sprite.name)) {
            Log::Warning(sourceName + ":" + std::to_string(lineNumber) + ": sprite '" + sprite.name +
                         "' named twice; the first is kept for lookups by name");
        } else {
            // The size before the push is the new sprite's position. A position stays right when
            // the growing list moves its sprites, as a pointer would not.
            atlas->byName_[sprite.name] = atlas->sprites_.size();
        }
        // A repeated name is still added, so the numbering of the sprites after it does not shift.
        atlas->sprites_.push_back(std::move(sprite));
    }
    return atlas;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &sprites_[it->second];
}

const Sprite* SpriteAtlas::At(int index) const {
    return index >= 0 && index < count() ? &sprites_[static_cast<size_t>(index)] : nullptr;
}

const Sprite* FindSprite(const std::string& atlasPath, std::string_view spriteName) {
    // The sprite lives in its atlas, which only the running engine's cache keeps.
    if (!Resources::Keeping()) return nullptr;
    auto atlas = Resources::Load<SpriteAtlas>(atlasPath);
    const Sprite* sprite = atlas ? atlas->Find(spriteName) : nullptr;
    if (!sprite) {
        // With no atlas the key leaves out the sprite, so a missing atlas is reported once,
        // however many of its sprites are asked for.
        const std::string key = atlas ? atlasPath + "/" + std::string(spriteName) : atlasPath;
        if (Resources::FirstReport("Sprite|" + key)) {
            Log::Warning(atlas ? "sprite '" + std::string(spriteName) + "' is not in the atlas " + atlasPath
                               : "sprite atlas " + atlasPath + " is missing");
        }
    }
    return sprite;
}
