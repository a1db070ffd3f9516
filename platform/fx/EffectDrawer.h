#pragma once

#include <cstdint>
#include <memory>

#include "platform/fx/EffectMeshBuilder.h"
#include "platform/render/WorldPass.h"

class Texture;

/// Draws the running engine's particles and trails in every camera pass: the quads
/// the mesh builder lays out go into one stream buffer, one draw call per texture,
/// blended without writing depth. It draws nothing, and touches no GL, while no
/// particle lives and no trail shows.
class EffectDrawer : public WorldPass {
public:
    EffectDrawer();
    ~EffectDrawer() override;
    EffectDrawer(const EffectDrawer&) = delete;
    EffectDrawer& operator=(const EffectDrawer&) = delete;

    void Draw(const WorldPassView& view, GLResources& resources) override;

private:
    void Prepare();
    void ReserveQuads(size_t quads);

    EffectMeshBuilder builder_;
    uint32_t program_ = 0;
    int32_t viewProjection_ = -1, texture_ = -1;
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexQuads_ = 0;
    bool prepared_ = false;
    std::shared_ptr<Texture> dot_;
};
