#pragma once

#include "platform/data/MeshData.h"

/// Procedural low-poly meshes, centred on the origin and flat-shaded (every
/// triangle has its own face normal), with uvs and an optional vertex colour.
/// Counts below the useful minimum are raised to it.
namespace Primitives {

MeshHandle Box(const Vec3& size, const Color& color = Color(1.0f));
/// A box whose edges are rounded with `radius` (clamped to half the smallest side)
/// in `segments` steps per quarter turn.
MeshHandle RoundedBox(const Vec3& size, float radius, int segments = 2, const Color& color = Color(1.0f));
/// A ramp: flat bottom, rising along +z to a vertical back face at +z.
MeshHandle Wedge(const Vec3& size, const Color& color = Color(1.0f));
/// Upright along y.
MeshHandle Cylinder(float radius, float height, int segments = 12, const Color& color = Color(1.0f));
/// Upright along y, apex up.
MeshHandle Cone(float radius, float height, int segments = 12, const Color& color = Color(1.0f));
MeshHandle Sphere(float radius, int segments = 12, int rings = 8, const Color& color = Color(1.0f));
/// Flat in x-z, facing +y, split into `divisions` x `divisions` cells.
MeshHandle Plane(float width, float depth, int divisions = 1, const Color& color = Color(1.0f));
/// Flat in x-y, facing -z (towards a camera that looks along +z); uvs span 0..1.
MeshHandle Quad(float width, float height, const Color& color = Color(1.0f));
/// A filled circle in x-y facing -z (portal surfaces); uvs map the square around it to 0..1.
MeshHandle Disc(float radius, int segments = 24, const Color& color = Color(1.0f));
/// A ring around the z axis (portal frames): `majorRadius` to the tube centre, `minorRadius` the tube.
MeshHandle Torus(float majorRadius, float minorRadius, int majorSegments = 24, int minorSegments = 8,
                 const Color& color = Color(1.0f));

}  // namespace Primitives
