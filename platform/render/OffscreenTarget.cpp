/*
 * Keeps a framebuffer backed by renderbuffers, which can be drawn to, blitted and read back but
 * not sampled as textures. Prepare makes it or reuses it at the wanted size, and Release deletes
 * it and zeroes the handles.
 */
#include "platform/render/OffscreenTarget.h"

#include <epoxy/gl.h>

bool OffscreenTarget::Prepare(int width, int height) {
    // Nothing is bound on this path or after a rebuild; the caller binds framebuffer() itself.
    if (fbo_ && width_ == width && height_ == height) return true;
    // The old buffers go first, so a refused resize leaves no target at all.
    Release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    if (depthStencil_) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    if (depthStencil_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Binds the default framebuffer, not the one that was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void OffscreenTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed handles make a second Release, such as the destructor's, do nothing.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}
