/*
 * Saves blending the unchanging start of a UI batch by keeping it as an offscreen picture. Restore
 * compares the batch with CPU copies of earlier geometry, then either blits the kept picture or
 * draws a new one from the calls that matched. The caller draws the calls from the returned count
 * onwards, and Drop forgets both the picture and the copies.
 */
#include "platform/render/UiPictureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace {

/// A picture is worth keeping when this many calls stay the same.
constexpr size_t kMinCalls = 2;

bool SameCall(const SpriteBatch::DrawCall& a, const SpriteBatch::DrawCall& b) {
    return a.texture == b.texture && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
}

}  // namespace

// The last call's end is taken as the end of the indices, so calls must lie in order in the index
// buffer. Vertices are copied up to the highest index used: 0 1 2 2 3 0 needs four.
void UiPictureCache::Copy::Take(const SpriteBatch& batch, size_t count) {
    calls.assign(batch.drawCalls().begin(), batch.drawCalls().begin() + static_cast<std::ptrdiff_t>(count));
    const size_t indexEnd = calls.empty() ? 0 : calls.back().firstIndex + calls.back().indexCount;
    indices.assign(batch.indices().begin(), batch.indices().begin() + static_cast<std::ptrdiff_t>(indexEnd));
    uint32_t vertexEnd = 0;
    for (uint32_t i : indices) vertexEnd = std::max(vertexEnd, i + 1);
    vertices.assign(batch.vertices().begin(), batch.vertices().begin() + vertexEnd);
}

size_t UiPictureCache::SamePrefix(const SpriteBatch& batch, const Copy& copy) {
    const auto& calls = batch.drawCalls();
    const auto& indices = batch.indices();
    const auto& vertices = batch.vertices();
    size_t same = 0;
    for (; same < calls.size() && same < copy.calls.size(); ++same) {
        const SpriteBatch::DrawCall& call = calls[same];
        if (!SameCall(call, copy.calls[same])) break;
        const size_t end = call.firstIndex + call.indexCount;
        if (end > copy.indices.size() || end > indices.size() ||
            !std::equal(indices.begin() + call.firstIndex, indices.begin() + static_cast<std::ptrdiff_t>(end),
                        copy.indices.begin() + call.firstIndex))
            break;
        // Equal indices are not enough, since a moved sprite keeps its indices and changes only
        // its vertices; those are compared byte by byte.
        bool sameVertices = true;
        for (size_t i = call.firstIndex; i < end && sameVertices; ++i) {
            const uint32_t v = indices[i];
            sameVertices = v < vertices.size() && v < copy.vertices.size() &&
                           std::memcmp(&vertices[v], &copy.vertices[v], sizeof(SpriteVertex)) == 0;
        }
        if (!sameVertices) break;
    }
    return same;
}

size_t UiPictureCache::Restore(const SpriteBatch& batch, const Color& clear, int width, int height,
                               const DrawCalls& draw) {
    // Leaves the window's framebuffer bound, because the caller goes on to draw the remaining
    // calls there.
    const auto show = [this, width, height] {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    const bool sameTarget = picture_.ready() && width == picture_.width() && height == picture_.height() &&
                            clear == keptClear_;
    // previous_ is not refreshed on this path, so the first frame that differs is compared with
    // the batch the picture was made from. If the call at index 5 of eight kept ones changes, same
    // is 5 and a shorter picture is made at once.
    if (sameTarget && keptCalls_ > 0 && SamePrefix(batch, kept_) >= keptCalls_) {
        show();
        return keptCalls_;
    }
    // What stayed the same since last frame is likely to stay: keep a picture of it.
    const size_t same = SamePrefix(batch, previous_);
    previous_.Take(batch, batch.drawCalls().size());
    // Cleared before anything can fail, so that a short match or a failed Prepare leaves no count
    // pointing at an outdated picture.
    keptCalls_ = 0;
    if (same < kMinCalls || !picture_.Prepare(width, height)) return 0;
    glBindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer());
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw(0, same);
    kept_.Take(batch, same);
    keptCalls_ = same;
    keptClear_ = clear;
    show();
    return same;
}

// Returns early when there is nothing to free, which keeps repeated calls cheap. With previous_
// emptied, the next Restore matches no calls and only records its batch.
void UiPictureCache::Drop() {
    if (!picture_.ready() && previous_.calls.empty()) return;
    picture_.Release();
    keptCalls_ = 0;
    previous_ = {};
    kept_ = {};
}

