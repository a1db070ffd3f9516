/*
 * Holds a picture's RGBA bytes, which can be dropped and fetched again through a source callback,
 * and a version that moves when the content or size changes. `SetPixels` clears the source, so set
 * the pixels first and the source after. GPU objects are not freed here but passed to one release
 * hook shared by all textures.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>

#include "platform/base/Log.h"

namespace {
void (*gReleaseHook)(Texture&) = nullptr;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) { SetPixels(width, height, std::move(rgba)); }

Texture::~Texture() {
    if (gReleaseHook && gpuHandle) gReleaseHook(*this);
}

void Texture::SetGpuReleaseHook(void (*hook)(Texture&)) { gReleaseHook = hook; }

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Four bytes per pixel, so 2x2 needs 16. Negative sizes are ruled out first, as the cast would
    // turn them into huge ones.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("texture '" + name + "': pixel data does not match " + std::to_string(width) + "x" +
                   std::to_string(height) + "; kept the old pixels");
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    source_ = nullptr;  // code's own pixels: nothing else could give them back
    ++version_;
}

void Texture::DropPixels() {
    // Without a source the bytes here could not be had again, so they stay.
    if (!source_) return;
    pixels_.clear();
    // `clear` alone would keep the memory reserved.
    pixels_.shrink_to_fit();
}

bool Texture::RestorePixels() {
    if (!pixels_.empty()) return true;
    if (!source_) return false;
    std::vector<uint8_t> rgba = source_();
    // A source that fails returns an empty list, which this check catches as well.
    if (rgba.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
        Log::Error("texture '" + name + "': its pixels cannot be had again; drawn plain white");
        return false;
    }
    pixels_ = std::move(rgba);  // the same picture: the version stays
    return true;
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& file) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever channels the file has, which is why the sizes below
    // multiply by 4.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        Log::Error("cannot read the image " + file + ": " + (why ? why : "unknown reason"));
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture>(w, h, std::move(pixels));
    texture->name = file;
    // Once on the GPU the file is the copy: decoded again only for a new GL context.
    texture->SetPixelSource([file, w, h]() -> std::vector<uint8_t> {
        int rw = 0, rh = 0, channels = 0;
        unsigned char* again = stbi_load(file.c_str(), &rw, &rh, &channels, 4);
        if (!again) return {};
        std::vector<uint8_t> rgba;
        // If the file has changed size since, the list stays empty and `RestorePixels` reports
        // failure.
        if (rw == w && rh == h) rgba.assign(again, again + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(again);
        return rgba;
    });
    return texture;
}

// The colour reads as 0xRRGGBBAA: 0xFF800040 gives the bytes 255, 128, 0, 64.
std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<uint8_t>(rgba);
    }
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

// Made on the first call and shared by all callers, so a change to it shows wherever it is used.
std::shared_ptr<Texture> Texture::Missing() {
    static const std::shared_ptr<Texture> missing = [] {
        std::vector<uint8_t> p = {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
        auto t = std::make_shared<Texture>(2, 2, std::move(p));
        t->filterLinear = false;
        t->name = "missing";
        return t;
    }();
    return missing;
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    name = "render texture";
}

// Releases here because the base destructor looks at `gpuHandle` alone and runs when the
// framebuffer and depth members are already gone.
RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so asking for 0x0 on a 1x1 target changes nothing.
    if (width == width_ && height == height_) return;
    // Comes before the new size is stored, so the hook still sees the old one.
    Release();
    width_ = width;
    height_ = height;
    ++version_;
}

void RenderTexture::Release() {
    // Any one of the three handles is enough, so a partly built target is passed on too.
    if (gReleaseHook && (gpuHandle || gpuFramebuffer || gpuDepth)) gReleaseHook(*this);
}
