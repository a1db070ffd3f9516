/*
 * Switches global GL state between the steps of drawing a view through a stencil mask. Each step
 * sets only what differs from the one before, so the order matters: the stencil test and scissor
 * of `BeginBackdrop` stay in force until `End`.
 */
#include "platform/render/StencilInset.h"

#include <epoxy/gl.h>

int StencilInset::WindowStencilBits() {
    // Framebuffer 0 stays bound afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
    // Empties the whole error queue, so an error left by an earlier call gives 0 too.
    while (glGetError() != GL_NO_ERROR) {
        bits = 0;  // the query itself was refused: draw the views into their targets
    }
    return bits;
}

void StencilInset::BeginMask(int mark) {
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glStencilFunc(GL_ALWAYS, mark, 0xff);
    // The mark is written only where the depth test passes, so hidden parts of a surface stay
    // unmarked.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void StencilInset::BeginBackdrop(int mark, int x, int y, int width, int height) {
    glStencilFunc(GL_EQUAL, mark, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    // The mask step left the surface's nearer depth here, which would reject a backdrop at the far
    // depth.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
}

void StencilInset::BeginView() {
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

void StencilInset::BeginRestore(bool tint) {
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    if (tint) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glEnable(GL_BLEND);
        // Result is source times destination: a tint of 0.5 over 0.8 gives 0.4.
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
    } else {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_BLEND);
    }
}

// Sets fixed values, not those from before `BeginMask`. The marks stay in the stencil buffer.
void StencilInset::End() {
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}
