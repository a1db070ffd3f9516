/*
 * Paints the shadow's picture on the CPU and keeps enabled shadows in a shared list, from which
 * they can be found without searching the scene.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/scene/ActiveList.h"

std::shared_ptr<Texture> BlobShadow::MakePicture() {
    constexpr int kSize = 64;
    std::vector<uint8_t> pixels(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so x runs evenly from -0.984 to 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Capped at 1, so the corners outside the circle get alpha 0.
            const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            // Fades smoothly to zero at the rim; halfway out it is 0.75 squared, 0.5625, stored as
            // 143.
            const float a = (1.0f - d * d) * (1.0f - d * d);
            pixels[static_cast<size_t>(y * kSize + x) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
        }
    }
    auto t = std::make_shared<Texture>(kSize, kSize, std::move(pixels));
    t->name = "blob shadow";
    return t;
}

void BlobShadow::OnEnable() { ActiveList<BlobShadow>::Add(*this); }

void BlobShadow::OnDisable() {
    ActiveList<BlobShadow>::Remove(*this);
}

GAME_COMPONENT(BlobShadow, field("halfSize", &BlobShadow::halfSize), field("drop", &BlobShadow::drop),
               field("opacity", &BlobShadow::opacity));
