#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/SpriteBatch.h"

/// The picture of the UI's first draw calls, kept while the 3D part of the frames is
/// only a clear and those calls stay the same from frame to frame (a loading screen
/// whose bar and text are all that move): the picture is copied back in one go
/// instead of blending every layer again. The frame comes out as a full draw would
/// make it (llvmpipe blends into the picture a level apart from the window in a
/// handful of pixels). Nothing is kept (and the picture's memory goes) as soon as a
/// frame draws the world.
class UiPictureCache {
public:
    /// Draws the batch's calls [first, first + count) into the bound framebuffer.
    using DrawCalls = std::function<void(size_t first, size_t count)>;

    UiPictureCache() = default;
    UiPictureCache(const UiPictureCache&) = delete;
    UiPictureCache& operator=(const UiPictureCache&) = delete;

    /// For a frame whose 3D part only cleared the window (bound, `width` x `height`) to
    /// `clear`: puts the kept picture on it when the batch starts with the kept calls, or
    /// makes a picture of the calls that are the same as last frame's. Returns how many
    /// of the batch's calls are on the window now (0: the caller draws them all).
    size_t Restore(const SpriteBatch& batch, const Color& clear, int width, int height, const DrawCalls& draw);
    /// A frame that draws the world: nothing is kept.
    void Drop();
    /// Calls in the kept picture (0: none kept).
    size_t keptCalls() const { return keptCalls_; }

private:
    struct Copy {
        std::vector<SpriteVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<SpriteBatch::DrawCall> calls;
        void Take(const SpriteBatch& batch, size_t calls);
    };
    /// How many leading calls of `batch` are the same as those of `copy`.
    static size_t SamePrefix(const SpriteBatch& batch, const Copy& copy);

    Copy previous_;  ///< last frame's batch
    Copy kept_;      ///< the calls in the picture
    size_t keptCalls_ = 0;
    Color keptClear_{0.0f};
    OffscreenTarget picture_{false};
};
