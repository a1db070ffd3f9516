#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct MeshData;
class Texture;
class RenderTexture;

/// The GPU copies the renderer keeps: compiled shader programs, meshes uploaded on
/// first draw (and again when their data changes), textures, render-texture
/// framebuffers. Only valid while the GL context lives.
class GLResources {
public:
    GLResources();
    ~GLResources();
    GLResources(const GLResources&) = delete;
    GLResources& operator=(const GLResources&) = delete;

    /// Compiles and links a program of `#version 300 es` sources; 0 and a log line on failure.
    static uint32_t BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    /// Depth bits of the window's buffers when a render texture's view may be drawn there
    /// and copied to its texture; 0: each target keeps a depth buffer of its own.
    static int WindowDepthBitsForViews();

    struct Mesh {
        uint32_t vao = 0;
        uint32_t vbo = 0;
        uint32_t ibo = 0;
        int indexCount = 0;
        uint32_t indexType = 0x1405;  // GL_UNSIGNED_INT, or GL_UNSIGNED_SHORT for a small mesh
        uint64_t version = 0;
        size_t bytes = 0;  ///< of its vertex and index buffers
        std::weak_ptr<const MeshData> source;
    };
    /// The uploaded copy of a mesh (nullptr for an empty mesh).
    const Mesh* MeshFor(const std::shared_ptr<const MeshData>& mesh);
    /// Binds a texture to unit 0, uploading it first if needed (nullptr: plain white).
    void BindTexture(const Texture* texture);
    /// Makes sure a render texture has its framebuffer; false (and a log line) if GL refuses it.
    /// Without `ownFramebuffer` it gets only its colour texture: its view is drawn in the
    /// window's buffers and copied over, so that it needs no depth buffer of its own.
    bool PrepareTarget(RenderTexture& target, bool ownFramebuffer = true);
    /// Drops uploaded meshes whose data is gone; returns the bytes of GPU buffers let go.
    size_t CollectGarbage();
    /// Frames a texture that can be decoded again (a picture file) stays on the GPU
    /// unused: a screen's atlas lives there only while the screen is shown, give or take
    /// these three seconds, and is uploaded again when next drawn.
    static constexpr uint64_t kIdleTextureFrames = 180;
    /// Starts a frame: drops the GPU copies of meshes whose data is gone, and every so
    /// often lets go of the textures unused for kIdleTextureFrames. Returns how many
    /// textures were let go.
    size_t BeginFrame();

    uint32_t whiteTexture() const { return white_; }
    /// A 1-triangle-covers-the-screen vertex array (for gl_VertexID based passes).
    uint32_t emptyVao() const { return emptyVao_; }

    /// Meshes the live context holds on the GPU, and the bytes of their buffers (0 without one).
    static size_t MeshesOnGpu();
    static size_t MeshBytesOnGpu();

    /// Grows with every GLResources made: GPU handles stored on textures are only
    /// valid for the context they were made in.
    uint64_t context() const { return context_; }

private:
    /// Forgets handles a texture holds from an earlier context (they are not ours to delete).
    void Adopt(Texture& texture) const;

    std::unordered_map<const MeshData*, Mesh> meshes_;
    /// Uploaded textures that can be decoded again (candidates to let go while unused).
    std::unordered_set<Texture*> reloadable_;
    uint64_t frame_ = 0;
    uint64_t context_ = 0;
    uint32_t white_ = 0;
    uint32_t emptyVao_ = 0;
};
