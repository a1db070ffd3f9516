#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// An image the renderer samples: RGBA8 pixels kept on the CPU and uploaded by the
/// renderer on first use (headless runs never upload). Pixel rows start at the top of
/// the picture; texture coordinates have v = 0 at the bottom, as meshes expect.
class Texture {
public:
    static constexpr std::string_view kFileExtension = ".png";
    /// Reads a PNG; a missing or corrupt file gives nullptr and a log line.
    static std::shared_ptr<Texture> LoadFromFile(const std::string& file);
    /// A width x height texture filled with one colour (0xRRGGBBAA).
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba = 0xffffffffu);
    /// The magenta-black check that stands in for a missing image.
    static std::shared_ptr<Texture> Missing();

    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The CPU copy of the pixels; empty once the renderer dropped it after upload.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Replaces the pixels (size must match); the renderer uploads them again. Pixels
    /// set this way are the only copy: they are kept after upload.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Where the pixels can be had again (decoding the file, drawing the atlas): with a
    /// source the renderer frees the CPU copy once the GPU holds it, and asks for it
    /// again when a new GL context needs it. The source returns width x height x 4 bytes.
    void SetPixelSource(std::function<std::vector<uint8_t>()> source) { source_ = std::move(source); }
    /// Has a picture (pixels on the CPU, or a source for them).
    bool hasImage() const { return !pixels_.empty() || source_ != nullptr; }
    /// Its pixels can be had again from a source (the GPU copy may then be let go while unused).
    bool hasPixelSource() const { return source_ != nullptr; }
    /// The renderer's: frees the CPU copy when a source can give it back.
    void DropPixels();
    /// The renderer's: gets the CPU copy back from the source; false (and a log line) if it cannot.
    bool RestorePixels();
    /// Grows with every change of the pixels or size.
    uint64_t version() const { return version_; }
    virtual bool isRenderTarget() const { return false; }

    /// Bilinear filtering (true) or nearest.
    bool filterLinear = true;
    /// Every pixel is white and only its alpha differs (a font's glyphs): the renderer may
    /// keep the picture on the GPU as one channel, a quarter of the memory, drawn the same.
    bool coverageOnly = false;
    std::string name;

    /// The renderer's GPU object for this texture (0: not uploaded yet).
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;
    /// Which GL context the handles belong to (a texture can outlive a context).
    uint64_t gpuContext = 0;
    /// The renderer's frame count when a draw last used it.
    uint64_t gpuLastUse = 0;
    /// The renderer installs this to free GPU objects when a texture dies or is released.
    static void SetGpuReleaseHook(void (*hook)(Texture&));

protected:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::function<std::vector<uint8_t>()> source_;
    uint64_t version_ = 1;
};

/// A texture that a camera draws into: colour plus a depth buffer. The renderer
/// creates its GPU objects on first use and again after a resize or release.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    bool isRenderTarget() const override { return true; }
    int depthBits() const { return depthBits_; }
    void Resize(int width, int height);
    /// Frees the GPU objects (made again when next drawn into).
    void Release();

    /// Share of the width and height the last pass drew into (a small portal's view is
    /// drawn at half resolution); surfaces that sample it at screen coordinates scale them by it.
    float viewScale = 1.0f;
    /// The renderer's framebuffer and depth buffer (0 while not created).
    uint32_t gpuFramebuffer = 0;
    uint32_t gpuDepth = 0;

private:
    int depthBits_ = 24;
};
