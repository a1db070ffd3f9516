#pragma once

#include <memory>

#include "platform/scene/EngineSystem.h"

class Engine;

/// What the last frame drew.
struct RenderStats {
    int cameraPasses = 0;       ///< camera passes drawn (render-texture views and the main one)
    int skippedPasses = 0;      ///< render-texture views skipped because nothing on screen shows them
    int drawCalls = 0;          ///< 3D and 2D
    int triangles = 0;          ///< 3D triangles over all passes
    int culled = 0;             ///< renderers left out by the main camera's frustum and fog
    int uiQuads = 0;
};

/// Draws the frame with OpenGL (GL 3.3 core or GLES 3.0, one shader dialect):
/// render-texture cameras whose picture is on screen this frame, then the main
/// camera (sky gradient, lit and unlit meshes with fog, blob shadows, transparent
/// surfaces; a portal's view drawn in its pass, through the stencil, where the
/// portal's surface is seen), then the UI overlays. A requested render resolution below the window's
/// is drawn into an offscreen picture and scaled up. Create it only while a GL
/// context is current; it registers itself with the engine as a system.
class GLRenderer : public EngineSystem {
public:
    explicit GLRenderer(Engine& engine);
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    /// False once a shader that a frame needed did not build (the world then only
    /// clears, the UI is not drawn). The shaders are built when first needed.
    bool ok() const;
    void Render() override;
    /// Blocks until the GPU has finished the frame (benchmarks).
    void Finish();
    const RenderStats& lastFrameStats() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    Engine& engine_;
};
