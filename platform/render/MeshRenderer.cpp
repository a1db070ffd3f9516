#include "platform/render/MeshRenderer.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/ActiveList.h"
#include "platform/render/MaterialField.h"

void MeshRenderer::OnEnable() { ActiveList<MeshRenderer>::Add(*this); }

void MeshRenderer::OnDisable() {
    wasVisible = false;
    ActiveList<MeshRenderer>::Remove(*this);
}

// "mesh" takes "Primitive/<Name>" or a mesh file's path (see MeshLibrary.h); "material"
// a material path or an object written in place (see MaterialField.h).
GAME_COMPONENT(MeshRenderer, field("mesh", &MeshRenderer::mesh), field("material", &MeshRenderer::material),
               field("farMesh", &MeshRenderer::farMesh), field("farDistance", &MeshRenderer::farDistance),
               field("isStatic", &MeshRenderer::isStatic), field("neverCull", &MeshRenderer::neverCull));
