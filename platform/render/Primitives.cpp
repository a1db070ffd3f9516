/*
 * Makes simple solid and flat shapes as flat-shaded meshes centred on the origin. Each shape
 * function works out corner points and hands them to a FlatBuilder, which computes the normals,
 * fixes the winding and fills the vertex and index arrays; Done then gives out the mesh. Callers
 * need not mind the winding of their corners, but they must pass an `inside` point that lies
 * behind the face. Vertices are not shared between faces, which is what keeps the edges hard.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Collects flat-shaded triangles. Each triangle is wound so that its normal points
/// away from `inside` (a point the surface wraps around at that spot).
class FlatBuilder {
public:
    FlatBuilder(std::string name, const Color& color) : color_(color) {
        mesh_ = std::make_shared<MeshData>();
        mesh_->name = std::move(name);
    }

    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, const Vec3& inside) {
        // The length of this cross product is twice the triangle's area, hence the test for a
        // degenerate one.
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-12f) return;  // degenerate (a pole or a zero-size side)
        n /= len;
        // A normal that points from the centroid back towards `inside` is the wrong way round.
        // Swapping two corners with their uvs reverses the winding, so index order and stored
        // normal still agree.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
            std::swap(b, c);
            std::swap(ub, uc);
            n = -n;
        }
        Add(a, n, ua);
        Add(b, n, ub);
        Add(c, n, uc);
    }
    /// a b c d around the quad. A flat quad shares its corners between its two
    /// triangles (four vertices, not six: less work for a vertex-bound renderer).
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& inside, Vec2 ua = {0, 0},
              Vec2 ub = {1, 0}, Vec2 uc = {1, 1}, Vec2 ud = {0, 1}) {
        // The normals of the two halves on either side of the diagonal from a to c.
        const Vec3 n1 = glm::cross(b - a, c - a), n2 = glm::cross(c - a, d - a);
        const float l1 = glm::length(n1), l2 = glm::length(n2);
        // The length tests come first so that neither division is by zero. When one half has
        // collapsed, Triangle drops it and keeps the other.
        if (l1 < 1e-12f || l2 < 1e-12f || glm::dot(n1 / l1, n2 / l2) < 0.99f) {  // folded more than ~8 degrees: two faces
            Triangle(a, b, c, ua, ub, uc, inside);
            Triangle(a, c, d, ua, uc, ud, inside);
            return;
        }
        // A slightly bent quad gets the average of both normals on all four corners.
        Vec3 n = glm::normalize(n1 / l1 + n2 / l2);
        const bool flip = glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0.0f;
        if (flip) n = -n;
        // Taken before the corners are added: the indices below count from here.
        const auto base = static_cast<uint32_t>(mesh_->positions.size());
        Vertex(a, n, ua);
        Vertex(b, n, ub);
        Vertex(c, n, uc);
        Vertex(d, n, ud);
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        // The same two triangles with their last two corners swapped, which reverses both
        // windings.
        const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
        for (uint32_t i : flip ? flipped : order) mesh_->indices.push_back(base + i);
    }
    /// A flat convex polygon, its corners in order around it: one vertex a corner, a fan
    /// of triangles from the first.
    void Polygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs, const Vec3& inside) {
        if (corners.size() < 3) return;
        // The first three corners decide the normal for the whole polygon; if they lie on one
        // line, nothing is added. `uvs` needs an entry for every corner.
        Vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        const float len = glm::length(n);
        if (len < 1e-12f) return;
        n /= len;
        const bool flip = glm::dot(n, corners[0] - inside) < 0.0f;
        if (flip) n = -n;
        const auto base = static_cast<uint32_t>(mesh_->positions.size());
        for (size_t i = 0; i < corners.size(); ++i) Vertex(corners[i], n, uvs[i]);
        // A polygon of 12 corners gives 12 vertices and 10 triangles.
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            mesh_->indices.push_back(base);
            mesh_->indices.push_back(base + (flip ? i + 1 : i));
            mesh_->indices.push_back(base + (flip ? i : i + 1));
        }
    }
    // Call it last: the builder goes on sharing the mesh it returns.
    MeshHandle Done() { return mesh_; }

private:
    void Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        // The index is the count before the push, that is, the slot Vertex is about to fill.
        mesh_->indices.push_back(static_cast<uint32_t>(mesh_->positions.size()));
        Vertex(p, n, uv);
    }
    // The one place that adds vertices, so the four arrays keep the same length.
    void Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uvs.push_back(uv);
        mesh_->colors.push_back(color_);
    }
    std::shared_ptr<MeshData> mesh_;
    Color color_;
};

// A circle around the y axis: angle 0 lies on +x, a quarter turn on +z.
Vec3 OnCircle(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

}  // namespace

namespace Primitives {

// A zero radius takes the unrounded way through RoundedBox: one quad a face, 24 vertices, and the
// segment count has no effect.
MeshHandle Box(const Vec3& size, const Color& color) { return RoundedBox(size, 0.0f, 1, color); }

// Lays a grid over the six faces of the sharp box and pulls its points in onto the rounded
// surface. That surface lies at distance r from an inner box of half size h - r.
MeshHandle RoundedBox(const Vec3& size, float radius, int segments, const Color& color) {
    const Vec3 h = glm::max(size * 0.5f, Vec3(1e-4f));
    // Kept just under the smallest half size so the inner box does not vanish: a unit box asked
    // for 0.5 gets 0.4995.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    const bool rounded = r > 1e-5f;
    segments = rounded ? std::clamp(segments, 1, 8) : 0;
    FlatBuilder build(rounded ? "RoundedBox" : "Box", color);

    // Grid stops along one axis of half size `half`: the flat middle, plus arc stops
    // whose spacing follows the tangent so that the rounded edge has even angles.
    auto stops = [&](float half) {
        std::vector<float> s;
        // At k = segments the tangent is 1, so the outermost stop is exactly the box's side. Half
        // size 0.5, radius 0.15 and 2 segments give about -0.5, -0.412, -0.35, 0.35, 0.412, 0.5:
        // five cells along the axis.
        for (int k = segments; k >= 1; --k) s.push_back(-(half - r) - r * std::tan(k * (math::kPi / 4.0f) / segments));
        s.push_back(-(half - r));
        s.push_back(half - r);
        for (int k = 1; k <= segments; ++k) s.push_back((half - r) + r * std::tan(k * (math::kPi / 4.0f) / segments));
        // Replaces the stops above, which would fall short of the sides by a tiny leftover radius.
        if (!rounded) s = {-half, half};
        return s;
    };
    const Vec3 inner = h - Vec3(r);
    // Moves a point of the sharp box to distance r from its nearest point on the inner box. In the
    // flat middle the distance is r already and the point stays; at a corner the offset (r, r, r)
    // shrinks from 1.73 r to r.
    auto place = [&](Vec3 q) {
        if (!rounded) return q;
        const Vec3 c = glm::clamp(q, -inner, inner);
        const Vec3 d = q - c;
        const float len = glm::length(d);
        return len < 1e-9f ? q : c + d * (r / len);
    };
    const std::vector<float> axis[3] = {stops(h.x), stops(h.y), stops(h.z)};
    for (int face = 0; face < 6; ++face) {
        // Faces come in pairs, low side then high: face 3 gives n = 1 and sign +1, the +y face,
        // with u along z and v along x.
        const int n = face / 2;          // the axis the face looks along
        const float sign = face % 2 ? 1.0f : -1.0f;
        const int u = (n + 1) % 3;
        const int v = (n + 2) % 3;
        const auto& su = axis[u];
        const auto& sv = axis[v];
        for (size_t i = 0; i + 1 < su.size(); ++i) {
            for (size_t j = 0; j + 1 < sv.size(); ++j) {
                Vec3 q[4];
                const float us[4] = {su[i], su[i + 1], su[i + 1], su[i]};
                const float vs[4] = {sv[j], sv[j], sv[j + 1], sv[j + 1]};
                Vec2 uv[4];
                for (int k = 0; k < 4; ++k) {
                    q[k][n] = sign * h[n];
                    q[k][u] = us[k];
                    q[k][v] = vs[k];
                    // Taken from the position on the sharp box, so the texture runs from 0 to 1
                    // across the full side whatever the radius.
                    uv[k] = {us[k] / (2.0f * h[u]) + 0.5f, vs[k] / (2.0f * h[v]) + 0.5f};
                    q[k] = place(q[k]);
                }
                // The point the surface wraps around here: the inner box's nearest point.
                const Vec3 centre = glm::clamp((q[0] + q[2]) * 0.5f, -inner, inner) * (rounded ? 1.0f : 0.0f);
                build.Quad(q[0], q[1], q[2], q[3], centre, uv[0], uv[1], uv[2], uv[3]);
            }
        }
    }
    return build.Done();
}

MeshHandle Wedge(const Vec3& size, const Color& color) {
    const Vec3 h = size * 0.5f;
    FlatBuilder build("Wedge", color);
    // The middle of the full box lies on the slope and would give it no outward side; this point
    // is below the slope and clear of the other faces.
    const Vec3 inside(0.0f, -h.y * 0.5f, h.z * 0.5f);
    const Vec3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);  // front (low) edge
    const Vec3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);    // back bottom
    const Vec3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);      // back top
    build.Quad(fl, fr, br, bl, inside);                    // bottom
    build.Quad(fl, fr, tr, tl, inside);                    // slope
    build.Quad(bl, br, tr, tl, inside);                    // back
    build.Triangle(fl, bl, tl, {0, 0}, {1, 0}, {1, 1}, inside);
    build.Triangle(fr, br, tr, {0, 0}, {1, 0}, {1, 1}, inside);
    return build.Done();
}

// Builds the side from one quad a segment, then two caps. With 12 segments that is 48 side
// vertices and 24 on the caps, 44 triangles in all.
MeshHandle Cylinder(float radius, float height, int segments, const Color& color) {
    segments = std::max(segments, 3);
    const float hy = height * 0.5f;
    FlatBuilder build("Cylinder", color);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * math::kPi * i / segments;
        // The last segment ends at a full turn instead of going back to angle 0, so u1 reaches 1
        // there and the texture does not run backwards.
        const float a1 = 2.0f * math::kPi * (i + 1) / segments;
        const float u0 = static_cast<float>(i) / segments;
        const float u1 = static_cast<float>(i + 1) / segments;
        const Vec3 b0 = OnCircle(radius, a0, -hy), b1 = OnCircle(radius, a1, -hy);
        const Vec3 t0 = OnCircle(radius, a0, hy), t1 = OnCircle(radius, a1, hy);
        build.Quad(b0, b1, t1, t0, Vec3(0.0f), {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
    }
    // Each cap one flat polygon: a vertex a corner (not three), two triangles fewer.
    for (const float y : {hy, -hy}) {
        std::vector<Vec3> ring;
        std::vector<Vec2> uvs;
        for (int i = 0; i < segments; ++i) {
            const float a = 2.0f * math::kPi * i / segments;
            ring.push_back(OnCircle(radius, a, y));
            // The cap's circle fills the texture square around its middle, (0.5, 0.5).
            uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        build.Polygon(ring, uvs, Vec3(0.0f));
    }
    return build.Done();
}

MeshHandle Cone(float radius, float height, int segments, const Color& color) {
    segments = std::max(segments, 3);
    const float hy = height * 0.5f;
    FlatBuilder build("Cone", color);
    const Vec3 apex(0.0f, hy, 0.0f);
    // On the axis, a quarter of the height above the base, and so behind every sloping side.
    const Vec3 inside(0.0f, -hy * 0.5f, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * math::kPi * i / segments;
        const float a1 = 2.0f * math::kPi * (i + 1) / segments;
        const Vec3 b0 = OnCircle(radius, a0, -hy), b1 = OnCircle(radius, a1, -hy);
        // Each side shows the full width of the texture, coming to a point at the top middle.
        build.Triangle(b0, b1, apex, {0, 0}, {1, 0}, {0.5f, 1}, inside);
    }
    std::vector<Vec3> base;
    std::vector<Vec2> uvs;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * math::kPi * i / segments;
        base.push_back(OnCircle(radius, a, -hy));
        uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // Seen from the apex, the outward side of the base is downwards.
    build.Polygon(base, uvs, Vec3(0.0f, hy, 0.0f));
    return build.Done();
}

// Goes down from the top pole in `rings` bands of `segments` cells, two triangles a cell except at
// the poles. 12 segments and 8 rings give 168 triangles.
MeshHandle Sphere(float radius, int segments, int rings, const Color& color) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    FlatBuilder build("Sphere", color);
    auto point = [&](int i, int j) {
        const float theta = math::kPi * j / rings;  // from the top
        const float phi = 2.0f * math::kPi * i / segments;
        return Vec3(radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                    radius * std::sin(theta) * std::sin(phi));
    };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const Vec2 uv0(static_cast<float>(i) / segments, 1.0f - static_cast<float>(j) / rings);
            const Vec2 uv1(static_cast<float>(i + 1) / segments, 1.0f - static_cast<float>(j + 1) / rings);
            const Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            // In the top band a and b are both the pole, so this half of the cell has no area. In
            // the bottom band the same holds for c and d in the other half. They are skipped by
            // row because a rounded sine of pi is not exactly zero.
            if (j > 0) build.Triangle(a, b, c, uv0, {uv1.x, uv0.y}, uv1, Vec3(0.0f));
            if (j < rings - 1) build.Triangle(a, c, d, uv0, uv1, {uv0.x, uv1.y}, Vec3(0.0f));
        }
    }
    return build.Done();
}

// A level sheet at y = 0 cut into divisions times divisions quads: 8 gives 64 quads and 256
// vertices, as neighbours share none.
MeshHandle Plane(float width, float depth, int divisions, const Color& color) {
    divisions = std::clamp(divisions, 1, 256);
    FlatBuilder build("Plane", color);
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            const float u0 = static_cast<float>(i) / divisions, u1 = static_cast<float>(i + 1) / divisions;
            const float v0 = static_cast<float>(j) / divisions, v1 = static_cast<float>(j + 1) / divisions;
            const Vec3 a((u0 - 0.5f) * width, 0, (v0 - 0.5f) * depth), b((u1 - 0.5f) * width, 0, (v0 - 0.5f) * depth);
            const Vec3 c((u1 - 0.5f) * width, 0, (v1 - 0.5f) * depth), d((u0 - 0.5f) * width, 0, (v1 - 0.5f) * depth);
            // The inside point lies straight below the cell's middle, which turns the face up.
            build.Quad(a, b, c, d, (a + c) * 0.5f - math::Up(), {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
        }
    }
    return build.Done();
}

MeshHandle Quad(float width, float height, const Color& color) {
    FlatBuilder build("Quad", color);
    const float hx = width * 0.5f, hy = height * 0.5f;
    // With math::Forward() as the inside point the single face looks the opposite way; there is no
    // back face.
    build.Quad({-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, math::Forward(), {0, 0}, {1, 0}, {1, 1}, {0, 1});
    return build.Done();
}

// An upright disc facing the same way as Quad, made of separate triangles around the middle: 24
// segments give 72 vertices.
MeshHandle Disc(float radius, int segments, const Color& color) {
    segments = std::max(segments, 3);
    FlatBuilder build("Disc", color);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * math::kPi * i / segments;
        const float a1 = 2.0f * math::kPi * (i + 1) / segments;
        const Vec3 p0(radius * std::cos(a0), radius * std::sin(a0), 0), p1(radius * std::cos(a1), radius * std::sin(a1), 0);
        build.Triangle(Vec3(0.0f), p0, p1, {0.5f, 0.5f}, {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)},
                       {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}, math::Forward());
    }
    return build.Done();
}

// The ring lies upright in the xy plane and its outer edge is at majorRadius + minorRadius. 24 by
// 8 segments give 192 quads and 768 vertices.
MeshHandle Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, const Color& color) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    FlatBuilder build("Torus", color);
    auto ringCentre = [&](int i) {
        const float a = 2.0f * math::kPi * i / majorSegments;
        return Vec3(majorRadius * std::cos(a), majorRadius * std::sin(a), 0.0f);
    };
    auto point = [&](int i, int j) {
        const float a = 2.0f * math::kPi * i / majorSegments;
        const float b = 2.0f * math::kPi * j / minorSegments;
        const Vec3 out(std::cos(a), std::sin(a), 0.0f);
        // Goes round the tube's own circle, spanned by the direction away from the ring's middle
        // and math::Forward(); j = 0 is the outermost point.
        return ringCentre(i) + minorRadius * (std::cos(b) * out + std::sin(b) * math::Forward());
    };
    for (int i = 0; i < majorSegments; ++i) {
        for (int j = 0; j < minorSegments; ++j) {
            // The middle of this stretch of the tube. The origin would not do: the half of the
            // tube facing the hole would be turned inside out.
            const Vec3 inside = (ringCentre(i) + ringCentre(i + 1)) * 0.5f;
            const Vec2 uv0(static_cast<float>(i) / majorSegments, static_cast<float>(j) / minorSegments);
            const Vec2 uv1(static_cast<float>(i + 1) / majorSegments, static_cast<float>(j + 1) / minorSegments);
            build.Quad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), inside, uv0, {uv1.x, uv0.y},
                       uv1, {uv0.x, uv1.y});
        }
    }
    return build.Done();
}

}  // namespace Primitives
