// Feeds arbitrary index text to the sprite atlas reader, over a real picture and
// over the missing-picture check, and looks up what it read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto picture = std::make_shared<Texture>(256, 128, std::vector<uint8_t>(256 * 128 * 4, 200));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& texture : {picture, Texture::Missing()}) {
        auto atlas = SpriteAtlas::Parse(text, texture, "Fuzz.atlas");
        if (!atlas) std::abort();  // a bad index gives fewer sprites, never no atlas
        for (int i = -1; i <= atlas->count(); ++i) {
            const Sprite* sprite = atlas->At(i);
            if ((sprite != nullptr) != (i >= 0 && i < atlas->count())) std::abort();
            if (!sprite) continue;
            // Every sprite read lies on its picture with a real size.
            if (!(sprite->size.x > 0 && sprite->size.y > 0) || !std::isfinite(sprite->uv.x) ||
                !std::isfinite(sprite->uv.w) || sprite->uv.x < -1e-4f || sprite->uv.z > 1.0001f ||
                sprite->uv.y < -1e-4f || sprite->uv.w > 1.0001f)
                std::abort();
            if (!atlas->Find(sprite->name)) std::abort();
        }
    }
    return 0;
}
