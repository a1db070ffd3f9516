#include "platform/render/BlobShadow.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(BlobShadow, field("halfSize", &BlobShadow::halfSize), field("drop", &BlobShadow::drop),
               field("opacity", &BlobShadow::opacity));
