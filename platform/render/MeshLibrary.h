#pragma once

#include <string>
#include <string_view>

#include "platform/data/MeshData.h"

/// Meshes named by path in templates and code. "Primitive/<Name>" is a unit-sized
/// procedural primitive (the object's scale sizes it): Box, RoundedBox, Wedge,
/// Cylinder, Cone, Sphere, Plane, Quad, Disc, Torus. A few take whole-number or
/// decimal parameters after a '?':
///
///     "Primitive/Cylinder?segments=24"   "Primitive/Torus?tube=0.06&segments=32"
///     "Primitive/RoundedBox?radius=0.2"  "Primitive/Plane?divisions=8"
///
/// Each distinct path makes its mesh once and then hands out the same one. Any
/// other path is a generated mesh file read through the resource store
/// ("Meshes/Stage1Road" -> Meshes/Stage1Road.mesh), or else an entry of the mesh pack
/// of its folder ("Meshes/Stage1/Road03" -> "Road03" of Meshes/Stage1.meshpack). Template fields of type
/// MeshHandle (renderers, mesh colliders) resolve through here.
namespace MeshLibrary {

constexpr std::string_view kPrimitivePrefix = "Primitive/";

/// The mesh at `path`, or empty when no primitive or mesh file has that name (or a
/// parameter is unknown or not a number).
MeshHandle Find(const std::string& path);
/// The primitive named by `primitivePath` ("Sphere", "Cylinder?segments=24"), or empty.
MeshHandle Primitive(std::string_view primitivePath);
/// Forgets the primitives made so far (later finds make new ones).
void ClearPrimitives();

}  // namespace MeshLibrary
