/*
 * Lays out the blended quads of one camera pass in two stages. AddSystem and AddTrail first append
 * through AddQuad: four vertices to raw_ and one key with depth, texture and covered area to
 * keys_. Build then hands both lists to the budget, sorts the keys alone and copies the vertices
 * into sorted_ in key order while it cuts the batches. AddQuad reads viewProjection_ and
 * systemsLaidOut_, so Build sets both before any quad is added. The lists are members cleared by
 * every Build, so what vertices() and batches() return holds only until the next one.
 */
#include "platform/fx/EffectMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/fx/EffectSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/render/Frustum.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// Multiplies rgb by alpha and fade, with red in the lowest byte. Additive quads store alpha 0:
// under a premultiplied blend (one, one minus source alpha) they then only add light, and both
// kinds can share a draw call. Colour (1, 0.5, 0, 0.5) at fade 1 gives the bytes 128, 64, 0, 128.
uint32_t Pack(Color c, float fade, bool additive) {
    // Without the clamp a channel above 1 would exceed 255 and spill into its neighbour's bits.
    c = glm::clamp(c, Color(0.0f), Color(1.0f));
    const float a = c.a * fade;
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    const uint32_t r = byte(c.r * a), g = byte(c.g * a), b = byte(c.b * a), alpha = additive ? 0u : byte(a);
    return r | (g << 8) | (b << 16) | (alpha << 24);
}

// Keys spread evenly over 0..1; an empty list is 1.
float Evaluate(const std::vector<float>& keys, float t) {
    if (keys.empty()) return 1.0f;
    if (keys.size() == 1) return keys.front();
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // The cap at size - 2 keeps keys[i + 1] inside the list at t = 1. With keys 0, 1, 0 and t =
    // 0.75, x is 1.5 and i is 1, which gives 0.5; at t = 1, x is 2 but i stays 1, which gives the
    // last key.
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return keys[i] + (keys[i + 1] - keys[i]) * (x - static_cast<float>(i));
}

Color Evaluate(const std::vector<Color>& keys, float t) {
    if (keys.empty()) return Color(1.0f);
    if (keys.size() == 1) return keys.front();
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return glm::mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}

// The & 31 keeps the shift below the mask's 32 bits, as a wider shift is undefined; layer 33 would
// test bit 1.
bool OnLayer(const GameObject& go, uint32_t mask) { return (mask >> (go.layer & 31)) & 1u; }

}  // namespace

// Callers must handle nullptr: they then use a null texture and the full 0..1 uv square.
const Sprite* EffectMeshBuilder::Resolve(const SpriteRef& ref) {
    if (ref.empty()) return nullptr;
    return FindSprite("Sprites/" + ref.atlas, ref.name);
}

// Falls in a straight line from 1 at fogStart to 0 at fogEnd: with fog from 10 to 50, a distance
// of 20 gives 0.75. The least span of 0.001 avoids a division by zero when both ends are equal.
float EffectMeshBuilder::FogVisibility(float distance, const EffectView& view) const {
    if (!view.fog) return 1.0f;
    const float span = std::max(view.fogEnd - view.fogStart, 0.001f);
    return 1.0f - std::clamp((distance - view.fogStart) / span, 0.0f, 1.0f);
}

// Overwrites the builder's own screenBudget, so a value set on the builder counts only for the
// other overload.
void EffectMeshBuilder::Build(const EffectSystem& effects, const EffectView& view) {
    screenBudget = effects.screenBudget;
    Build(effects.liveSystems(), effects.trails(), view);
}

void EffectMeshBuilder::Build(const std::vector<ParticleSystem*>& systems, const std::vector<TrailRenderer*>& trails,
                              const EffectView& view) {
    raw_.clear();
    sorted_.clear();
    keys_.clear();
    batches_.clear();
    screens_ = screensWanted_ = 0.0f;
    systemsLaidOut_ = 0;
    viewProjection_ = view.viewProjection;
    const Frustum frustum(view.viewProjection);
    for (const ParticleSystem* system : systems) {
        if (system->particleCount() == 0 || !system->isActiveAndEnabled()) continue;
        if (!OnLayer(system->gameObject(), view.cullingMask)) continue;
        const Vec3 centre = system->boundsCentre();
        const float radius = system->boundsRadius();
        if (!frustum.Intersects(centre, radius)) continue;
        // Even the nearest point of the bounding sphere lies past the fog's end, where
        // FogVisibility is 0 and AddSystem would drop each particle anyway.
        if (view.fog && glm::length(centre - view.eye) - radius > view.fogEnd) continue;
        AddSystem(*system, view);
        // Counted after AddSystem, so the quads of the first system carry number 0. Trails come
        // later and all share the number that follows the last system's.
        ++systemsLaidOut_;
    }
    for (const TrailRenderer* trail : trails) {
        if (trail->points().empty() || !trail->isActiveAndEnabled()) continue;
        if (!OnLayer(trail->gameObject(), view.cullingMask)) continue;
        AddTrail(*trail, view);
    }
    if (keys_.empty()) return;
    // Runs before the sort, while the quads of one system still lie side by side in keys_ and
    // raw_.
    const EffectBudget::Screens held = budget_.Hold(screenBudget, systemsLaidOut_, keys_, raw_);
    screensWanted_ = held.wanted;
    screens_ = held.drawn;

    // Far to near, then grouped by texture in the order of each texture's farthest quad.
    std::sort(keys_.begin(), keys_.end(), [](const EffectQuad& a, const EffectQuad& b) { return a.depth > b.depth; });
    // Textures in the order they first turn up from far to near. Quads A at depth 9, B at 7 and A
    // at 5 give the order A, B and are drawn A9, A5, B7: two batches instead of three.
    std::vector<const Texture*> order;
    for (const EffectQuad& k : keys_) {
        if (std::find(order.begin(), order.end(), k.texture) == order.end()) order.push_back(k.texture);
    }
    if (order.size() > 1) {
        // Must be a stable sort: the comparison looks at textures only, and the far to near order
        // inside each texture has to survive it.
        std::stable_sort(keys_.begin(), keys_.end(), [&order](const EffectQuad& a, const EffectQuad& b) {
            return std::find(order.begin(), order.end(), a.texture) < std::find(order.begin(), order.end(), b.texture);
        });
    }
    sorted_.resize(keys_.size() * 4);
    for (size_t q = 0; q < keys_.size(); ++q) {
        std::copy_n(raw_.begin() + static_cast<long>(keys_[q].index) * 4, 4, sorted_.begin() + static_cast<long>(q) * 4);
        // Equal textures are neighbours by now, so a change of texture opens a new batch and no
        // texture gets two.
        if (batches_.empty() || batches_.back().texture != keys_[q].texture) {
            batches_.push_back({keys_[q].texture, static_cast<uint32_t>(q), 0});
        }
        ++batches_.back().quadCount;
    }
}

// Returns the share of the view the quad fills, from 0 to 1 for a plain quad, with no regard to
// what hides it. AddQuad stores it in the key for the budget.
float EffectMeshBuilder::Cover(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const {
    // The quad as the view sees it, cut to the view's square: its area there is what it fills.
    constexpr float kNearestW = 0.05f;  // corners behind the eye are taken as just before it
    // Each cut adds at most one corner to a convex shape, so four corners become at most eight.
    Vec2 polygon[12], cut[12];
    int count = 0;
    for (const Vec3* corner : {&a, &b, &c, &d}) {
        const Vec4 clip = viewProjection_ * Vec4(*corner, 1.0f);
        // Dividing by a negative w would mirror the corner through the middle of the view, and a w
        // near 0 would throw it towards infinity.
        polygon[count++] = Vec2(clip) / std::max(clip.w, kNearestW);
    }
    // Sutherland-Hodgman against x <= 1, x >= -1, y <= 1, y >= -1.
    for (int edge = 0; edge < 4; ++edge) {
        const int axis = edge / 2;
        const float sign = edge % 2 == 0 ? 1.0f : -1.0f;
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2 p = polygon[i], q = polygon[(i + 1) % count];
            // Signed distances to the edge, positive inside. From x = 0.5 to x = 2 against x <= 1
            // they are 0.5 and -1, so the crossing lies a third of the way along, at x = 1. The
            // division below runs only when the signs differ, so its divisor is never 0.
            const float dp = 1.0f - sign * p[axis], dq = 1.0f - sign * q[axis];
            if (dp >= 0.0f) cut[kept++] = p;
            if ((dp >= 0.0f) != (dq >= 0.0f)) cut[kept++] = p + (q - p) * (dp / (dp - dq));
        }
        count = kept;
        std::copy_n(cut, count, polygon);
        if (count == 0) return 0.0f;
    }
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vec2 p = polygon[i], q = polygon[(i + 1) % count];
        twice += p.x * q.y - q.x * p.y;
    }
    // The loop sums twice the area, so the factor is 1/2 for that and 1/4 for the square's area of
    // 4. A quad that fills the view sums to 8 and gives 1.
    return std::abs(twice) * 0.125f;  // the view's square is 2 x 2
}

// Corners go round the quad: a and d take the left u and colour ca, b and c the right u and cb. A
// trail leaves phase at -1, which lies outside the 0..1 that particles carry.
void EffectMeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& uv,
                                uint32_t ca, uint32_t cb, float depth, const Texture* texture, float phase) {
    // The key comes first because its index is the count of quads already in raw_; after the
    // pushes it would point one quad too far.
    keys_.push_back({depth, static_cast<uint32_t>(raw_.size() / 4), texture, Cover(a, b, c, d), phase, systemsLaidOut_});
    raw_.push_back({a, Vec2(uv.x, uv.y), ca});
    raw_.push_back({b, Vec2(uv.z, uv.y), cb});
    raw_.push_back({c, Vec2(uv.z, uv.w), cb});
    raw_.push_back({d, Vec2(uv.x, uv.w), ca});
}

void EffectMeshBuilder::AddSystem(const ParticleSystem& system, const EffectView& view) {
    const Sprite* sprite = Resolve(system.sprite);
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    const Vec4 uv = sprite ? sprite->uv : Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const bool local = system.simulationSpace == SimulationSpace::Local;
    const Mat4 toWorld = local ? system.transform().localToWorldMatrix() : Mat4(1.0f);
    const glm::mat3 turnToWorld(toWorld);
    const bool additive = system.additive;
    for (const Particle& p : system.particles()) {
        // May pass 1 for a newborn whose head start exceeds its short lifetime; Evaluate clamps
        // it.
        const float life = p.age / p.lifetime;
        const Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        const Vec3 toEye = view.eye - centre;
        const float depth = glm::dot(centre - view.eye, view.forward);
        if (depth < 0.0f) continue;  // behind the camera
        const float fade = FogVisibility(glm::length(toEye), view);
        if (fade <= 0.0f) continue;
        const float half = 0.5f * p.size * Evaluate(system.sizeOverLife, life);
        // Particles faded out or shrunk to nothing are left out here, so they take up neither
        // vertices nor budget.
        if (half <= 0.0f) continue;
        Color color = p.color * Evaluate(system.colorOverLife, life);
        const uint32_t packed = Pack(color, fade, additive);

        switch (system.renderMode) {
            case ParticleRenderMode::Billboard: {
                const float a = glm::radians(p.rotation);
                const float cs = std::cos(a), sn = std::sin(a);
                Vec3 r = (view.right * cs + view.up * sn) * half;
                const Vec3 u = (view.up * cs - view.right * sn) * half;
                // Only the width is scaled, so the quad narrows, mirrors and widens again like a
                // spinning flake. flip counts turns per second: with flip 2, phase 0 and age 0.125
                // the quad has made a quarter turn and stands edge on, with no width.
                if (p.flip != 0.0f) r *= std::cos(kTwoPi * (p.flip * p.age + p.phase));
                AddQuad(centre - r - u, centre + r - u, centre + r + u, centre - r + u, uv, packed, packed, depth,
                        texture, p.phase);
                break;
            }
            case ParticleRenderMode::Stretched: {
                const Vec3 v = local ? turnToWorld * p.velocity : p.velocity;
                const float speed = glm::length(v);
                const Vec3 axis = speed > 1e-4f ? v / speed : view.up;
                // Perpendicular to both the motion and the line to the eye, which turns the
                // streak's broad side to the camera. The product vanishes when the particle flies
                // straight at the eye, hence the fallback to view.right.
                Vec3 side = glm::cross(axis, toEye);
                const float sideLength = glm::length(side);
                side = sideLength > 1e-5f ? side / sideLength * half : view.right * half;
                // Half the streak's length. Size 0.2, speed 10 and lengthScale 0.1 with no size
                // keys give 0.1 + 0.1, so the streak is 0.4 long and 0.2 wide.
                const Vec3 along = axis * (half + 0.5f * speed * system.lengthScale * p.size);
                // u runs along the streak, tail to head.
                AddQuad(centre - along - side, centre + along - side, centre + along + side, centre - along + side,
                        uv, packed, packed, depth, texture, p.phase);
                break;
            }
            case ParticleRenderMode::Flat: {
                const float a = glm::radians(p.rotation);
                // Lies in the world's XZ plane in both simulation spaces; a tilted emitter does
                // not tilt it.
                const Vec3 r = Vec3(std::cos(a), 0.0f, std::sin(a)) * half;
                const Vec3 f = Vec3(-std::sin(a), 0.0f, std::cos(a)) * half;
                AddQuad(centre - r - f, centre + r - f, centre + r + f, centre - r + f, uv, packed, packed, depth,
                        texture, p.phase);
                break;
            }
        }
    }
}

// Builds a ribbon from the object's present position back along its recorded points, newest first,
// and adds one quad per pair of neighbouring nodes.
void EffectMeshBuilder::AddTrail(const TrailRenderer& trail, const EffectView& view) {
    const float life = std::max(trail.time, 1e-4f);
    // Nodes from the object back to where the age reaches the trail's time.
    nodes_.clear();
    const Vec3 head = trail.transform().position();
    nodes_.push_back({head, 0.0f});
    const auto& points = trail.points();
    for (size_t i = points.size(); i-- > 0;) {
        const float age = trail.clock() - points[i].time;
        const Node& last = nodes_.back();
        if (age >= life) {
            const float span = age - last.age;
            // Cuts the last stretch where its age equals life, so the tail glides instead of
            // jumping from point to point. With life 1, a node of age 0.9 at x = 9 and a point of
            // age 1.1 at x = 7, f is 0.5 and the tail ends at x = 8.
            const float f = span > 1e-6f ? std::clamp((life - last.age) / span, 0.0f, 1.0f) : 0.0f;
            nodes_.push_back({glm::mix(last.position, points[i].position, f), life});
            break;
        }
        // Points on top of each other would give no direction for the ribbon's side.
        if (glm::length(points[i].position - last.position) < 1e-4f) continue;
        nodes_.push_back({points[i].position, age});
    }
    if (nodes_.size() < 2) return;

    Vec3 lo(head), hi(head);
    for (const Node& n : nodes_) {
        lo = glm::min(lo, n.position);
        hi = glm::max(hi, n.position);
    }
    const float widest = std::max(trail.startWidth, trail.endWidth);
    // Tested only now because the visible part of the trail, and so its bounds, is known once the
    // nodes are cut.
    if (!Frustum(view.viewProjection).Intersects((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + widest)) return;

    const Sprite* sprite = Resolve(trail.sprite);
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    const Vec4 uv = sprite ? sprite->uv : Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const Vec3 planeUp = trail.transform().up();
    const bool facing = trail.alignment == TrailAlignment::View;

    // Each node's edge pair and colour.
    struct Edge {
        Vec3 left, right;
        uint32_t color;
        float u;
    };
    Edge previous{};
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // Takes the direction from the neighbours on both sides, which smooths the bends; at
        // either end the node itself stands in for the missing one.
        const Vec3 ahead = nodes_[i == 0 ? 0 : i - 1].position;
        const Vec3 behind = nodes_[std::min(i + 1, nodes_.size() - 1)].position;
        Vec3 tangent = ahead - behind;
        const float tangentLength = glm::length(tangent);
        tangent = tangentLength > 1e-5f ? tangent / tangentLength : view.forward;
        // Either turned towards the eye or kept flat in the plane whose normal is the object's up.
        Vec3 side = facing ? glm::cross(tangent, view.eye - n.position) : glm::cross(planeUp, tangent);
        const float sideLength = glm::length(side);
        side = sideLength > 1e-5f ? side / sideLength : view.right;
        // 0 at the head and 1 at the tail, by age and not by length. Width, colour and u all
        // follow it: startWidth 0.4 and endWidth 0 give a full width of 0.2 at t = 0.5.
        const float t = n.age / life;
        const float half = 0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * t);
        const float fade = FogVisibility(glm::length(view.eye - n.position), view);
        const Edge edge{n.position - side * half, n.position + side * half,
                        Pack(glm::mix(trail.startColor, trail.endColor, t), fade, trail.additive),
                        uv.x + (uv.z - uv.x) * t};
        if (i > 0) {
            const Vec3 middle = (n.position + nodes_[i - 1].position) * 0.5f;
            const float depth = glm::dot(middle - view.eye, view.forward);
            // u along the ribbon (head to tail), v across it.
            AddQuad(previous.left, edge.left, edge.right, previous.right, Vec4(previous.u, uv.y, edge.u, uv.w),
                    previous.color, edge.color, depth, texture);
        }
        // The next quad starts from exactly this edge, so the ribbon has no gaps at its bends.
        previous = edge;
    }
}
