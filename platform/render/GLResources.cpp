#include "platform/render/GLResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Memory.h"
#include "platform/data/MeshData.h"
#include "platform/render/GpuUploadCounts.h"
#include "platform/render/MeshVertex.h"
#include "platform/render/Texture.h"

namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

uint64_t gLiveContext = 0;
/// The live context's resources (for the counts a test reads).
const GLResources* gLiveResources = nullptr;
/// When this much of meshes' GPU copies went in one frame (a level replaced), the heap's
/// free pages go back to the system at once: the driver's copies are freed after the
/// level load has already trimmed the heap.
constexpr size_t kTrimAfterFreedBytes = 1u << 20;
uint64_t gContextCount = 0;
/// The live context's uploaded textures that can be decoded again.
std::unordered_set<Texture*>* gReloadable = nullptr;
/// How often (in frames) unused textures are looked for.
constexpr uint64_t kIdleCheckFrames = 60;

#ifdef __EMSCRIPTEN__
constexpr bool kOneChannelCoverage = false;  // WebGL 2 has no texture swizzle
#else
constexpr bool kOneChannelCoverage = true;
#endif

/// A white picture that differs only in alpha goes up as one channel, read back by the
/// shaders as (1, 1, 1, coverage) through the texture's swizzle: the same look in a quarter
/// of the memory. Rows flipped as for every picture (GL's first row is the bottom).
void UploadCoverage(const Texture& t) {
    const auto width = static_cast<size_t>(t.width());
    const auto height = static_cast<size_t>(t.height());
    std::vector<uint8_t> coverage(width * height);
    const uint8_t* rgba = t.pixels().data();
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = coverage.data() + (height - 1 - y) * width;
        for (size_t x = 0; x < width; ++x) row[x] = rgba[(y * width + x) * 4 + 3];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
}

void ReleaseTexture(Texture& texture) {
    if (texture.gpuContext != gLiveContext) return;  // handles of a context that is gone
    if (gReloadable) gReloadable->erase(&texture);
    if (auto* target = dynamic_cast<RenderTexture*>(&texture)) {
        if (target->gpuFramebuffer) glDeleteFramebuffers(1, &target->gpuFramebuffer);
        if (target->gpuDepth) glDeleteRenderbuffers(1, &target->gpuDepth);
        target->gpuFramebuffer = 0;
        target->gpuDepth = 0;
    }
    if (texture.gpuHandle) glDeleteTextures(1, &texture.gpuHandle);
    texture.gpuHandle = 0;
    texture.gpuVersion = 0;
}

}  // namespace

GLResources::GLResources() {
    context_ = ++gContextCount;
    gLiveContext = context_;
    gLiveResources = this;
    Texture::SetGpuReleaseHook(&ReleaseTexture);
    gReloadable = &reloadable_;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &emptyVao_);
}

GLResources::~GLResources() {
    for (auto& [key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &emptyVao_);
    // Textures that outlive the context keep stale handles; they must not call into GL.
    Texture::SetGpuReleaseHook(nullptr);
    gReloadable = nullptr;
    gLiveContext = 0;
    if (gLiveResources == this) gLiveResources = nullptr;
}

uint32_t GLResources::BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + name + " does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    ++GpuUploadCounts::programs;
    return program;
}

const GLResources::Mesh* GLResources::MeshFor(const std::shared_ptr<const MeshData>& data) {
    if (!data || data->triangleCount() == 0 || data->vertexCount() == 0) return nullptr;
    Mesh& mesh = meshes_[data.get()];
    if (mesh.vao && mesh.version == data->version && mesh.source.lock() == data) return &mesh;
    // A stage's mesh is read back from its compact form for the upload and packed away
    // after it: from then on only the GPU holds its vertices.
    if (!data->RestoreArrays()) return nullptr;
    if (!mesh.vao) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
    }
    const size_t count = data->positions.size();
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(data->indices.size());
    size_t dropped = 0;
    for (size_t i = 0; i + 2 < data->indices.size(); i += 3) {
        const uint32_t a = data->indices[i], b = data->indices[i + 1], c = data->indices[i + 2];
        if (a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        indices.insert(indices.end(), {a, b, c});
    }
    if (dropped) Log::Warning("mesh '" + data->name + "': " + std::to_string(dropped) + " triangles point past its vertices, not drawn");
    // A mesh without texture coordinates (the vertex-coloured stages) leaves them out of its
    // vertices: the shaders then read the attribute's constant (0, 0).
    const bool hasUvs = !data->uvs.empty();
    const size_t vertexBytes = hasUvs ? sizeof(MeshVertex::Packed) : MeshVertex::kBytesWithoutUvs;
    std::vector<uint8_t> bytes(count * vertexBytes);
    for (size_t i = 0; i < count; ++i) {
        MeshVertex::Write(bytes.data() + i * vertexBytes, data->positions[i],
                          i < data->normals.size() ? data->normals[i] : math::Up(),
                          i < data->colors.size() ? data->colors[i] : Color(1.0f),
                          i < data->uvs.size() ? data->uvs[i] : Vec2(0.0f), hasUvs);
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    if (count <= 0x10000) {
        // Every mesh of the game has fewer than 65,536 vertices: two bytes an index do.
        const std::vector<uint16_t> shorts(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                     GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_SHORT;
        mesh.bytes = bytes.size() + shorts.size() * sizeof(uint16_t);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_INT;
        mesh.bytes = bytes.size() + indices.size() * sizeof(uint32_t);
    }
    const auto stride = static_cast<GLsizei>(vertexBytes);
    glEnableVertexAttribArray(0);
    using MeshVertex::Packed;
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Packed, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Packed, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Packed, color)));
    if (hasUvs) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Packed, uv)));
    } else {
        glDisableVertexAttribArray(3);
    }
    glBindVertexArray(0);
    ++GpuUploadCounts::meshes;
    mesh.indexCount = static_cast<int>(indices.size());
    mesh.version = data->version;
    mesh.source = data;
    data->PackArraysAway();
    return mesh.indexCount > 0 ? &mesh : nullptr;
}

void GLResources::BindTexture(const Texture* texture) {
    glActiveTexture(GL_TEXTURE0);
    if (!texture || (!texture->isRenderTarget() && !texture->hasImage())) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return;
    }
    auto* t = const_cast<Texture*>(texture);
    Adopt(*t);
    if (t->isRenderTarget()) {
        if (!t->gpuHandle || t->gpuVersion != t->version()) PrepareTarget(*static_cast<RenderTexture*>(t));
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle ? t->gpuHandle : white_);
        return;
    }
    t->gpuLastUse = frame_;
    if (t->gpuHandle && t->gpuVersion == t->version()) {
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
        return;
    }
    if (!t->RestorePixels() && t->pixels().empty()) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return;
    }
    if (!t->gpuHandle) glGenTextures(1, &t->gpuHandle);
    t->gpuContext = context_;
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (kOneChannelCoverage && t->coverageOnly) {
        UploadCoverage(*t);
    } else {
        // Our pixel rows start at the picture's top; GL's first row is its bottom. Row by row,
        // so that no flipped copy of a whole atlas is made next to the decoded one.
        const size_t stride = static_cast<size_t>(t->width()) * 4;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        for (int y = 0; y < t->height(); ++y) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, t->height() - 1 - y, t->width(), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            t->pixels().data() + static_cast<size_t>(y) * stride);
        }
    }
    const GLint filter = t->filterLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t->gpuVersion = t->version();
    ++GpuUploadCounts::textures;
    t->DropPixels();  // the GPU has it now; kept only when nothing could give it back
    if (t->hasPixelSource()) {
        reloadable_.insert(t);
    } else {
        reloadable_.erase(t);  // code's own pixels now: its GPU copy stays
    }
}

size_t GLResources::BeginFrame() {
    // A mesh whose data is gone (its stage replaced, its object destroyed) leaves the GPU at
    // the next frame, not minutes later: a stage's copies would otherwise still be held on
    // the menu while the next stage's are uploaded.
    if (CollectGarbage() >= kTrimAfterFreedBytes) Memory::ReturnFreePages();
    if (++frame_ % kIdleCheckFrames != 0) return 0;
    std::vector<Texture*> idle;
    for (Texture* t : reloadable_) {
        if (t->hasPixelSource() && frame_ - t->gpuLastUse >= kIdleTextureFrames) idle.push_back(t);
    }
    // The hook forgets each one as it goes; its picture comes back from its source when drawn.
    for (Texture* t : idle) ReleaseTexture(*t);
    return idle.size();
}

void GLResources::Adopt(Texture& texture) const {
    if (texture.gpuContext == context_) return;
    texture.gpuHandle = 0;
    texture.gpuVersion = 0;
    if (auto* target = dynamic_cast<RenderTexture*>(&texture)) target->gpuFramebuffer = target->gpuDepth = 0;
    texture.gpuContext = context_;
}

bool GLResources::PrepareTarget(RenderTexture& target, bool ownFramebuffer) {
    Adopt(target);
    if (target.gpuHandle && target.gpuVersion == target.version() && (target.gpuFramebuffer != 0) == ownFramebuffer)
        return true;
    target.Release();
    glGenTextures(1, &target.gpuHandle);
    glBindTexture(GL_TEXTURE_2D, target.gpuHandle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!ownFramebuffer) {
        target.gpuVersion = target.version();
        return true;
    }
    glGenRenderbuffers(1, &target.gpuDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.gpuDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, target.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                          target.width(), target.height());
    glGenFramebuffers(1, &target.gpuFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.gpuHandle, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.gpuDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render texture " + std::to_string(target.width()) + "x" + std::to_string(target.height()) +
                   " cannot be drawn into (framebuffer status " + std::to_string(status) + ")");
        target.Release();
        return false;
    }
    target.gpuVersion = target.version();
    return true;
}

size_t GLResources::CollectGarbage() {
    size_t freed = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            freed += it->second.bytes;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    return freed;
}

size_t GLResources::MeshesOnGpu() { return gLiveResources ? gLiveResources->meshes_.size() : 0; }

size_t GLResources::MeshBytesOnGpu() {
    size_t bytes = 0;
    if (gLiveResources) {
        for (const auto& [key, mesh] : gLiveResources->meshes_) bytes += mesh.bytes;
    }
    return bytes;
}

/// A camera's view into a texture (the portal's) can borrow the window's depth buffer: it
/// is drawn in the window before the main view clears it, and its rectangle is copied to
/// the texture. That saves a screen-sized depth buffer. A copy from the window needs its
/// colour to hold every channel of the texture's: always so on desktop GL, on GLES only
/// with an alpha channel; WebGL keeps the targets' own buffers.
int GLResources::WindowDepthBitsForViews() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depth = 0, alpha = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    const bool desktop = epoxy_is_desktop_gl();
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, desktop ? GL_BACK_LEFT : GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    while (glGetError() != GL_NO_ERROR) {
        depth = 0;  // the query itself was refused: keep to the targets' own buffers
    }
    return desktop || alpha > 0 ? depth : 0;
#endif
}
