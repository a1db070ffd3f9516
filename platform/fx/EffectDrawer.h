#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fx/EffectMeshBuilder.h"
#include "platform/render/WorldPass.h"

class Texture;

/// Draws the running engine's particles and trails in every camera pass: the quads
/// the mesh builder lays out go into one stream buffer, one draw call per texture,
/// blended without writing depth. It draws nothing while no particle lives and no
/// trail shows, but a few passes after it is made (on the loading screen) it builds
/// its program and draws one invisible quad with it: llvmpipe compiles a program's
/// drawing code at its first draw, which would otherwise fall on the race's first burst.
class EffectDrawer : public WorldPass {
public:
    EffectDrawer();
    ~EffectDrawer() override;
    EffectDrawer(const EffectDrawer&) = delete;
    EffectDrawer& operator=(const EffectDrawer&) = delete;

    void Draw(const WorldPassView& view, GLResources& resources) override;

    /// Passes seen before the program is built and drawn once.
    static constexpr int kWarmUpAfterPasses = 10;

private:
    void Prepare();
    void WarmUp(const WorldPassView& view, GLResources& resources);
    void DrawQuads(const WorldPassView& view, GLResources& resources, const std::vector<EffectVertex>& vertices,
                   const std::vector<EffectBatch>& batches);
    void ReserveQuads(size_t quads);

    EffectMeshBuilder builder_;
    uint32_t program_ = 0;
    int32_t viewProjection_ = -1, texture_ = -1;
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexQuads_ = 0;
    bool prepared_ = false;
    int passesSeen_ = 0;
    std::shared_ptr<Texture> dot_;
};
