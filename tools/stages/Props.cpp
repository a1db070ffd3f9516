/*
 * Models the things that stand or lie on the track, each as a fresh MeshBuilder filled with boxes,
 * discs, cones and strips and returned by value, with no state shared between them. Coordinates
 * are local: x runs across the road, +z is the way the cars drive, and what the driver should see
 * on a gate faces -z. Flat layers are stacked at slightly different heights or depths, because two
 * surfaces in one plane would flicker through each other.
 */
#include "Props.h"

#include <cmath>

namespace stagegen::props {

namespace {

// Height of the lowest flat sheets above y = 0; marks painted on a zone lie at twice this.
constexpr float kLift = 0.05f;

// A chevron pointing +z: two strips meeting at the tip.
void Chevron(MeshBuilder& m, float cx, float cz, float w, float depth, float thick, float y, vec4 c) {
    m.Strip({cx - w, cz - depth}, {cx, cz}, thick, y, c);
    m.Strip({cx, cz}, {cx + w, cz - depth}, thick, y, c);
}

// The second bar lies 0.01 higher, so the two do not share a plane where they cross.
void Cross(MeshBuilder& m, float cx, float cz, float r, float thick, float y, vec4 c) {
    m.Strip({cx - r, cz - r}, {cx + r, cz + r}, thick, y, c);
    m.Strip({cx - r, cz + r}, {cx + r, cz - r}, thick, y + 0.01f, c);
}

}  // namespace

// The inner disc is narrower but thicker, 0.3 against 0.22, so it stands 0.04 proud of each face.
MeshBuilder Coin() {
    MeshBuilder m;
    m.Disc(vec3(0), 0.9f, 0.22f, 10, Hex("#ffd23a"), Hex("#d99a12"));
    m.Disc(vec3(0), 0.5f, 0.3f, 6, Hex("#ffe98a"), Hex("#e8b41e"));
    return m;
}

MeshBuilder ZoneArrows(float width, float length) {
    MeshBuilder m;
    const float hw = width * 0.5f, hl = length * 0.5f;
    m.FlatRect({0, kLift, 0}, hw, hl, Hex("#2fbf4a"));
    // z is the tip and the arms reach 2.2 back from it, so the first tip starts 4 in from the near
    // edge. A length of 20 puts tips at -6, -1, 4 and 9.
    for (float z = -hl + 4.0f; z <= hl - 1.0f; z += 5.0f) Chevron(m, 0, z, hw * 0.7f, 2.2f, 0.7f, 2 * kLift, Hex("#f4fff2"));
    return m;
}

MeshBuilder ZoneCrosses(float width, float length) {
    MeshBuilder m;
    const float hw = width * 0.5f, hl = length * 0.5f;
    m.FlatRect({0, kLift, 0}, hw, hl, Hex("#e0402f"));
    // Dark stripes slanting across the edges, white crosses down the middle.
    for (float z = -hl + 1.0f; z <= hl - 1.0f; z += 3.0f) {
        m.Strip({-hw, z}, {-hw + 1.0f, z + 1.0f}, 0.5f, 2 * kLift, Hex("#3a1a16"));
        m.Strip({hw - 1.0f, z}, {hw, z + 1.0f}, 0.5f, 2 * kLift, Hex("#3a1a16"));
    }
    // A length of 20 gives crosses at -7, -2, 3 and 8. At a width of 6 they reach about 1.6 to
    // either side, clear of the stripes, which begin near 2.
    for (float z = -hl + 3.0f; z <= hl - 2.0f; z += 5.0f) Cross(m, 0, z, hw * 0.45f, 0.6f, 2 * kLift, Hex("#fff4f0"));
    return m;
}

MeshBuilder Booster() {
    MeshBuilder m;
    // The top of the plate is at 0.16, and the chevrons at 0.2 lie just above it. The bottom rests
    // on the ground and is left out.
    m.Box({0, 0.08f, 0}, {2.3f, 0.08f, 3.0f}, Hex("#7a3fd0"), true);
    for (int k = 0; k < 3; ++k) Chevron(m, 0, -1.2f + 1.4f * k, 1.6f, 1.0f, 0.45f, 0.2f, Hex("#ffd23a"));
    return m;
}

MeshBuilder PortalFrame(vec4 colour, vec4 trim, float w, float h) {
    MeshBuilder m;
    const float post = 0.6f;
    // The posts stand outside the opening: for w = 6 they run from 3 to 3.6 on either side, so the
    // full width stays free.
    m.Box({-w * 0.5f - post * 0.5f, h * 0.5f, 0}, {post * 0.5f, h * 0.5f, 0.4f}, colour, true);
    m.Box({w * 0.5f + post * 0.5f, h * 0.5f, 0}, {post * 0.5f, h * 0.5f, 0.4f}, colour, true);
    // Not open, since the underside of the beam is seen from below.
    m.Box({0, h + post * 0.5f, 0}, {w * 0.5f + post, post * 0.5f, 0.45f}, colour);
    // A bright trim round the opening.
    m.Box({0, h - 0.1f, -0.42f}, {w * 0.5f, 0.1f, 0.05f}, trim);
    m.Box({-w * 0.5f + 0.1f, h * 0.5f, -0.42f}, {0.1f, h * 0.5f, 0.05f}, trim);
    m.Box({w * 0.5f - 0.1f, h * 0.5f, -0.42f}, {0.1f, h * 0.5f, 0.05f}, trim);
    return m;
}

MeshBuilder RedPortal(float w, float h) {
    MeshBuilder m;
    const vec4 red = Hex("#e02a2a"), white = Hex("#f8f4ee"), dark = Hex("#2a1414");
    const float post = 0.7f;
    // Posts striped red and white, a beam, and a dark cross filling the opening.
    for (int k = 0; k < 6; ++k) {
        // Six equal bands. Even ones are red, so the posts start red at the ground and end white
        // under the red beam.
        const float y0 = h * k / 6.0f, y1 = h * (k + 1) / 6.0f;
        for (float side : {-1.0f, 1.0f})
            m.Box({side * (w * 0.5f + post * 0.5f), 0.5f * (y0 + y1), 0}, {post * 0.5f, 0.5f * (y1 - y0), 0.4f},
                  k % 2 ? white : red, true);
    }
    m.Box({0, h + post * 0.5f, 0}, {w * 0.5f + post, post * 0.5f, 0.45f}, red);
    // Two bars across the opening, facing the coming car (-z).
    const float t = 0.35f;
    // The side vector has length t, so a bar is 2t = 0.7 wide.
    auto bar = [&](glm::vec2 a, glm::vec2 b, float z) {
        const glm::vec2 along = glm::normalize(b - a), side(-along.y * t, along.x * t);
        vec3 p0(a.x - side.x, a.y - side.y, z), p1(a.x + side.x, a.y + side.y, z), p2(b.x + side.x, b.y + side.y, z),
            p3(b.x - side.x, b.y - side.y, z);
        // The face must look to -z; exchanging p1 and p3 reverses the winding of the same outline.
        if (glm::cross(p1 - p0, p2 - p0).z > 0.0f) std::swap(p1, p3);
        m.Quad(p0, p1, p2, p3, dark);
    };
    // The bars lie at -0.1 and -0.12 and the sheet at 0, so all three have a plane of their own.
    bar({-w * 0.5f, 0.2f}, {w * 0.5f, h - 0.2f}, -0.1f);
    bar({w * 0.5f, 0.2f}, {-w * 0.5f, h - 0.2f}, -0.12f);
    // A glowing red sheet behind the cross.
    m.Quad({-w * 0.5f, 0, 0}, {-w * 0.5f, h, 0}, {w * 0.5f, h, 0}, {w * 0.5f, 0, 0}, Hex("#ff6a5a"));
    return m;
}

MeshBuilder PortalView(float w, float h) {
    MeshBuilder m;
    // Going up one side and then across makes the face look to -z; the reverse order would turn it
    // away from the coming car.
    m.Quad({-w * 0.5f, 0, 0}, {-w * 0.5f, h, 0}, {w * 0.5f, h, 0}, {w * 0.5f, 0, 0}, vec4(1.0f));
    return m;
}

MeshBuilder FinishArch() {
    MeshBuilder m;
    const vec4 post = Hex("#f4f1e8");
    // The inner edges are at 10.9, outside a road that reaches 10 to either side.
    m.Box({-11.5f, 4.5f, 0}, {0.6f, 4.5f, 0.6f}, post, true);
    m.Box({11.5f, 4.5f, 0}, {0.6f, 4.5f, 0.6f}, post, true);
    // The parity of k + row changes with each step along or up, which makes the checks. The rows
    // meet at y = 8.6.
    for (int k = 0; k < 12; ++k)
        for (int row = 0; row < 2; ++row)
            m.Box({-11.0f + 2.0f * k + 1.0f, 8.2f + row * 0.8f, 0}, {1.0f, 0.4f, 0.3f},
                  (k + row) % 2 ? Hex("#111111") : Hex("#ffffff"));
    return m;
}

MeshBuilder StartLine() {
    MeshBuilder m;
    // Twenty unit squares cover x from -10 to 10, and the two rows cover z from 0 to 2.
    for (int k = 0; k < 20; ++k)
        for (int row = 0; row < 2; ++row)
            m.FlatRect({-9.5f + k, kLift, row * 1.0f + 0.5f}, 0.5f, 0.5f, (k + row) % 2 ? Hex("#111111") : Hex("#ffffff"));
    return m;
}

MeshBuilder DecorCar(vec4 paint) {
    MeshBuilder m;
    m.Box({0, 0.55f, 0}, {0.9f, 0.35f, 2.0f}, paint);
    // The cabin starts at 0.85, 0.05 inside the body, so its missing bottom never shows.
    m.Box({0, 1.15f, -0.2f}, {0.75f, 0.3f, 1.0f}, Shade(paint, 0.8f), true);
    // The windscreen reaches 0.83, just past the cabin's front at 0.8, which makes +z the front of
    // the car.
    m.Box({0, 1.15f, 0.81f}, {0.7f, 0.22f, 0.02f}, Hex("#9fd3f0"), true);
    for (float x : {-0.95f, 0.95f})
        for (float z : {-1.3f, 1.3f}) m.Box({x, 0.35f, z}, {0.15f, 0.35f, 0.35f}, Hex("#222222"));
    return m;
}

MeshBuilder DisplayStand() {
    MeshBuilder m;
    m.Cone({0, 0, 0}, 2.6f, 2.3f, 0.8f, 8, Hex("#f4f1e8"));
    // An almost flat cone with the same radius and sides closes the frustum below, which has no
    // top of its own.
    m.Cone({0, 0.8f, 0}, 2.3f, 0.0f, 0.01f, 8, Hex("#ffd23a"));
    return m;
}

MeshBuilder JumpSign() {
    MeshBuilder m;
    // The post ends at 2.8, inside the board that begins at 2.6, so no gap shows.
    m.Box({0, 1.4f, 0}, {0.1f, 1.4f, 0.1f}, Hex("#dddddd"), true);
    m.Box({0, 3.2f, 0}, {1.2f, 0.6f, 0.08f}, Hex("#ffd23a"));
    return m;
}

}  // namespace stagegen::props
