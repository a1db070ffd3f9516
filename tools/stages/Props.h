#pragma once

#include <string>

#include "MeshBuilder.h"

namespace stagegen {

/// The shared meshes of the track furniture, written once into Meshes/Props/.
/// Zone marks tell their kind by shape as well as colour: arrows speed up,
/// crosses and stripes slow down (and red portals carry stripes and a cross).
namespace props {

MeshBuilder Coin();
/// A landing zone's mark, `width` across and `length` along +z, lying at y = 0.
MeshBuilder ZoneArrows(float width, float length);
MeshBuilder ZoneCrosses(float width, float length);
MeshBuilder Booster();
/// A gate around an opening `width` wide and `height` tall, standing on y = 0 across x.
MeshBuilder PortalFrame(vec4 colour, vec4 trim, float width, float height);
MeshBuilder RedPortal(float width, float height);
/// The surface that shows the view through a portal, facing -z (toward the coming car).
MeshBuilder PortalView(float width, float height);
MeshBuilder FinishArch();
MeshBuilder StartLine();
MeshBuilder DecorCar(vec4 paint);
MeshBuilder DisplayStand();
MeshBuilder JumpSign();

}  // namespace props

}  // namespace stagegen
