#pragma once

#include <cstdint>

/// A framebuffer of its own on the GPU: a colour buffer and, when asked, a depth buffer
/// with a stencil in the same four bytes a pixel. Made again only when its size
/// changes; the GL context must still exist when it is released.
class OffscreenTarget {
public:
    explicit OffscreenTarget(bool depthStencil) : depthStencil_(depthStencil) {}
    ~OffscreenTarget() { Release(); }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Ready at `width` x `height`; false (and nothing held) when the driver refuses it.
    bool Prepare(int width, int height);
    void Release();

    uint32_t framebuffer() const { return fbo_; }
    bool ready() const { return fbo_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool depthStencil_;
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};
