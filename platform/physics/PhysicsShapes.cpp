/*
 * Turns collider descriptions into Bullet shapes with the object's scale applied. A convex shape
 * is built anew for each call and belongs to the caller. Triangle meshes cost more, so `BuildMesh`
 * remembers them weakly by mesh, version and scale, and hands out the same `MeshShape` while
 * someone holds it. Unusable input is logged and gives null, so callers must cope with a missing
 * shape.
 */
#include "platform/physics/PhysicsShapes.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"

namespace {

/// Thinner shapes than this are thickened: Bullet needs some volume to push against.
constexpr float kMinExtent = 1e-3f;
// The largest margin a box gets; thin boxes get less.
constexpr float kDefaultMargin = 0.04f;


}  // namespace

// Bullet reads the vertices and indices in place, so they have to live as long as the shape.
// Members are destroyed in reverse order, which removes the shape before the arrays it points at.
struct MeshShape::Data {
    std::vector<float> vertices;  // x y z per vertex, scale applied
    std::vector<int> indices;     // three per triangle
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btTriangleInfoMap seams;
};

// Defined here because `Data` is complete only in this file, and the `unique_ptr` to it needs the
// full type.
MeshShape::MeshShape() = default;
MeshShape::~MeshShape() = default;
btBvhTriangleMeshShape* MeshShape::shape() const { return data ? data->shape.get() : nullptr; }

PhysicsShapes::PhysicsShapes() = default;
PhysicsShapes::~PhysicsShapes() = default;

std::unique_ptr<btCollisionShape> PhysicsShapes::BuildConvex(const ColliderShape& shape, const Vec3& scale,
                                                             const std::string& owner) {
    // Boxes, spheres and capsules are their own mirror images, so the sign of the scale can be
    // dropped.
    const Vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet takes half extents: a size of 2 at scale -1.5 gives 1.5.
            Vec3 half = glm::abs(shape.size * s) * 0.5f;
            if (!math::IsFinite(half)) {
                Log::Warning("Physics: box collider on '" + owner + "' has an unusable size; it is left out");
                return nullptr;
            }
            half = glm::max(half, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
            // The margin lies inside the box; keep it small enough for thin boxes.
            const float smallest = std::min({half.x, half.y, half.z});
            // A half extent of 0.04 gives a margin of 0.01; from 0.16 upwards it stays at 0.04.
            box->setMargin(std::min(kDefaultMargin, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            // A Bullet sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale
            // (1, 3, 2) becomes 1.5.
            const float r = std::abs(shape.radius) * std::max({s.x, s.y, s.z});
            if (!std::isfinite(r)) {
                Log::Warning("Physics: sphere collider on '" + owner + "' has an unusable radius; it is left out");
                return nullptr;
            }
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderShape::Kind::Capsule: {
            int axis = shape.direction;
            if (axis < 0 || axis > 2) {
                Log::Warning("Physics: capsule collider on '" + owner + "' has direction " +
                             std::to_string(axis) + " (0, 1 or 2 expected); using 1 (y)");
                axis = 1;
            }
            // The radius follows the larger of the two axes across the capsule. For axis 1 these
            // are 2 and 0, so z and x.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::abs(shape.radius) * across, kMinExtent);
            const float length = std::abs(shape.height) * s[axis];
            if (!std::isfinite(r) || !std::isfinite(length)) {
                Log::Warning("Physics: capsule collider on '" + owner + "' has an unusable size; it is left out");
                return nullptr;
            }
            // Bullet's height leaves out the round caps. Height 2 with radius 0.5 leaves a
            // cylinder of 1; a height below twice the radius leaves 0, which is a sphere.
            const float cylinder = std::max(0.0f, length - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        // Meshes are built by `BuildMesh`; here they end in the null below.
        case ColliderShape::Kind::Mesh:
            break;
    }
    return nullptr;
}

std::shared_ptr<MeshShape> PhysicsShapes::BuildMesh(const MeshHandle& mesh, const Vec3& scale,
                                                    const std::string& owner) {
    if (!mesh) {
        Log::Warning("Physics: mesh collider on '" + owner + "' has no mesh; it is left out");
        return nullptr;
    }
    // This also protects the cache: a NaN in the key would break the ordering the map relies on.
    if (!math::IsFinite(scale)) {
        Log::Warning("Physics: mesh collider on '" + owner + "' has an unusable scale; it is left out");
        return nullptr;
    }
    // The version keeps a changed mesh from matching its old shape. The scale keeps its sign,
    // because a mirrored mesh needs its triangles wound the other way.
    const Key key{mesh.get(), mesh->version, scale.x, scale.y, scale.z};
    auto found = meshes_.find(key);
    if (found != meshes_.end()) {
        // The entry may outlive its shape; then the lock fails and the mesh is built again.
        if (auto shared = found->second.lock()) return shared;
    }
    // Forget meshes nobody holds any more.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        it = it->second.expired() ? meshes_.erase(it) : std::next(it);
    }

    // A stage's collision surface may wait in its compact form until here.
    if (!mesh->RestoreArrays()) {
        Log::Warning("Physics: mesh '" + mesh->name + "' on '" + owner + "' cannot be read; it is left out");
        return nullptr;
    }
    auto built = std::make_shared<MeshShape>();
    built->source = mesh;
    built->data = std::make_unique<MeshShape::Data>();
    MeshShape::Data& d = *built->data;
    const size_t vertexCount = mesh->positions.size();
    d.vertices.reserve(vertexCount * 3);
    bool finite = true;
    for (const Vec3& p : mesh->positions) {
        const Vec3 q = p * scale;
        // One bad vertex rejects the whole mesh, since its bounds would spoil the tree.
        finite = finite && math::IsFinite(q);
        d.vertices.insert(d.vertices.end(), {q.x, q.y, q.z});
    }
    if (!finite) {
        Log::Warning("Physics: mesh '" + mesh->name + "' on '" + owner + "' has non-finite positions; it is left out");
        return nullptr;
    }
    // A mirrored scale turns the winding inside out; the normals still say which side faces out.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    // Normals count only when there is one per vertex; otherwise the winding alone decides.
    const bool hasNormals = mesh->normals.size() == vertexCount;
    size_t skipped = 0;
    // One or two indices left over at the end are dropped.
    const size_t triangles = mesh->indices.size() / 3;
    d.indices.reserve(triangles * 3);
    for (size_t t = 0; t < triangles; ++t) {
        uint32_t a = mesh->indices[3 * t], b = mesh->indices[3 * t + 1], c = mesh->indices[3 * t + 2];
        // Tested before the positions are read, as a bad index would reach past the array.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            ++skipped;
            continue;
        }
        // Bullet's seam handling wants each triangle's (b - a) x (c - a) on the outer side.
        const Vec3 pa = mesh->positions[a], pb = mesh->positions[b], pc = mesh->positions[c];
        // Worked out from unscaled positions, so the sign change stands in for the mirroring. A
        // triangle that agrees with its normals gives a positive dot product at scale (1, 1, 1)
        // and a negative one at (-1, 1, 1), where it is flipped.
        const Vec3 face = glm::cross(pb - pa, pc - pa) * (mirrored ? -1.0f : 1.0f);
        bool flip = false;
        if (hasNormals) {
            const Vec3 outward = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
            flip = glm::dot(face, outward) < 0.0f;
        } else {
            // With no normals to ask, the mesh's own winding is taken as outward, and only
            // mirroring reverses it.
            flip = mirrored;
        }
        // Swapping two corners reverses the facing without moving the triangle.
        if (flip) std::swap(b, c);
        d.indices.insert(d.indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (skipped > 0) {
        Log::Warning("Physics: mesh '" + mesh->name + "' on '" + owner + "' has " + std::to_string(skipped) +
                     " triangles with indices past its " + std::to_string(vertexCount) + " vertices; they are left out");
    }
    // Also reached when every triangle was skipped above.
    if (d.indices.empty()) {
        Log::Warning("Physics: mesh '" + mesh->name + "' on '" + owner + "' has no triangles; it is left out");
        return nullptr;
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(d.indices.size() / 3);
    // Bullet gets the addresses, not copies, so neither vector may grow or shrink from here on.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    d.arrays.addIndexedMesh(part, PHY_INTEGER);
    // The flags ask for compressed bounds and for the tree to be built at once, so the triangles
    // must already be in `arrays`.
    d.shape = std::make_unique<btBvhTriangleMeshShape>(&d.arrays, true, true);
    // Needs the finished shape, which then points at `seams`. The world's contact callback relies
    // on this data to correct contacts at triangle edges.
    btGenerateInternalEdgeInfo(d.shape.get(), &d.seams);
    // Only finished shapes get here, so an unusable mesh is tried and logged again at each build.
    meshes_[key] = built;
    return built;
}
