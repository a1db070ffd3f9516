#pragma once

class GameObject;

/// Merges the static renderers of a stage so that it draws in a few calls.
namespace StaticBatching {

/// Combines every active, enabled `MeshRenderer` marked `isStatic` under `root` (the
/// root included) into one mesh per material and per square cell of `cellSize` units
/// in the root's x-z plane (cells keep frustum and fog culling useful). The merged
/// meshes are new children of `root` in its local space, so the stage can still be
/// moved as a whole; the merged renderers are disabled. Returns the number of merged
/// renderers created.
int Combine(GameObject& root, float cellSize = 80.0f);

}  // namespace StaticBatching
