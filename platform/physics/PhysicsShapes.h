#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/physics/Collider.h"

class btCollisionShape;
class btBvhTriangleMeshShape;

/// A static triangle mesh prepared for Bullet: vertices with the object's scale
/// baked in, a bounding volume tree and the seam data that stops bodies catching
/// on the edges between triangles. Shared by every collider with the same mesh and scale.
struct MeshShape {
    MeshShape();
    ~MeshShape();
    MeshShape(const MeshShape&) = delete;
    MeshShape& operator=(const MeshShape&) = delete;

    /// Keeps the source alive so its address cannot be reused while cached.
    MeshHandle source;
    struct Data;
    std::unique_ptr<Data> data;
    btBvhTriangleMeshShape* shape() const;
};

/// Builds Bullet shapes from collider descriptions, sharing triangle meshes.
class PhysicsShapes {
public:
    PhysicsShapes();
    ~PhysicsShapes();

    /// A convex shape (box, sphere, capsule) at `scale`; nullptr for meshes or bad sizes
    /// (with a log line naming `owner`).
    std::unique_ptr<btCollisionShape> BuildConvex(const ColliderShape& shape, const Vec3& scale,
                                                  const std::string& owner);
    /// A triangle mesh at `scale`, shared while anyone holds it; nullptr for an empty
    /// or unusable mesh (with a log line naming `owner`).
    std::shared_ptr<MeshShape> BuildMesh(const MeshHandle& mesh, const Vec3& scale, const std::string& owner);

private:
    using Key = std::tuple<const MeshData*, uint64_t, float, float, float>;
    std::map<Key, std::weak_ptr<MeshShape>> meshes_;
};
