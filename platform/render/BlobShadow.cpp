#include "platform/render/BlobShadow.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/ActiveList.h"

void BlobShadow::OnEnable() { ActiveList<BlobShadow>::Add(*this); }

void BlobShadow::OnDisable() {
    ActiveList<BlobShadow>::Remove(*this);
}

GAME_COMPONENT(BlobShadow, field("halfSize", &BlobShadow::halfSize), field("drop", &BlobShadow::drop),
               field("opacity", &BlobShadow::opacity));
