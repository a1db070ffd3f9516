#pragma once

#include "platform/physics/Collider.h"

/// A triangle mesh for the track and other scenery that does not fall. It can be
/// static or moved by its transform; on a dynamic rigid body it is ignored with a
/// warning (triangle soups have no volume to simulate).
///
/// Triangles are made to face the way the mesh normals point, so bodies slide over
/// the seams between triangles without catching on them. A mesh is never changed in
/// place: give the collider another one to change its shape.
class MeshCollider : public Collider {
public:
    const MeshHandle& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshHandle mesh);

    ColliderShape shape() const override;

private:
    MeshHandle sharedMesh_;
};
