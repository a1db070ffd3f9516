/*
 * Builds coloured low-poly meshes from a few solids and packs them for writing to a file. Every
 * shape comes down to Triangle and Quad, directly or through Box, and only those two and Append
 * add vertices. Positions, normals and colours are parallel arrays with one entry per vertex, and
 * indices count from the start of the whole builder, so all four have to grow together. Faces are
 * wound counter-clockwise seen from the front, which FaceNormal relies on. Write calls Encode once
 * the shapes are in.
 */
#include "MeshBuilder.h"
#include "Terrain.h"

#include "platform/data/MeshCodec.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace stagegen {

namespace {

constexpr float kPi = 3.14159265f;

// A triangle with next to no area has no direction, and dividing by its length could give NaN, so
// it gets straight up instead.
vec3 FaceNormal(vec3 a, vec3 b, vec3 c) {
    const vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : vec3(0, 1, 0);
}

}  // namespace

// Channels that cannot be read stay 0, so a short string gives a darker colour rather than an
// error. "#ff8000" gives 1, 128 / 255 = 0.502 and 0.
vec4 Hex(const char* hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex + (hex[0] == '#' ? 1 : 0), "%02x%02x%02x", &r, &g, &b);
    return vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// A factor above 1 brightens only until a channel reaches 1: 0.95 times 1.1 gives 1, not 1.045.
// Alpha is left as it was.
vec4 Shade(vec4 color, float factor) {
    return vec4(glm::clamp(vec3(color) * factor, vec3(0.0f), vec3(1.0f)), color.a);
}

vec4 Mix(vec4 a, vec4 b, float t) { return a + (b - a) * t; }

void MeshBuilder::Triangle(vec3 a, vec3 b, vec3 c, vec4 color) {
    const vec3 n = FaceNormal(a, b, c);
    // Read before the pushes, so it is the index that a is about to get.
    const auto base = static_cast<uint32_t>(positions.size());
    for (const vec3& p : {a, b, c}) {
        positions.push_back(p);
        normals.push_back(n);
        colors.push_back(color);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(vec3 a, vec3 b, vec3 c, vec3 d, vec4 color) {
    // 0.999 is the cosine of about 2.6 degrees, so a smaller bend counts as flat and both halves
    // share the averaged normal. A half without area gets FaceNormal's straight up, so a wall quad
    // with two equal corners takes the folded branch.
    const vec3 n1 = FaceNormal(a, b, c), n2 = FaceNormal(a, c, d);
    if (glm::dot(n1, n2) < 0.999f) {  // folded: two faces of their own
        Triangle(a, b, c, color);
        Triangle(a, c, d, color);
        return;
    }
    // A flat quad shares its four corners: fewer vertices for a vertex-bound renderer.
    const vec3 n = glm::normalize(n1 + n2);
    const auto base = static_cast<uint32_t>(positions.size());
    for (const vec3& p : {a, b, c, d}) {
        positions.push_back(p);
        normals.push_back(n);
        colors.push_back(color);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::FlatRect(vec3 c, float hx, float hz, vec4 color) {
    Quad({c.x - hx, c.y, c.z - hz}, {c.x - hx, c.y, c.z + hz}, {c.x + hx, c.y, c.z + hz}, {c.x + hx, c.y, c.z - hz},
         color);
}

// p and q must differ: normalising a zero vector gives NaN corners.
void MeshBuilder::Strip(glm::vec2 p, glm::vec2 q, float width, float y, vec4 color) {
    const glm::vec2 along = glm::normalize(q - p);
    const glm::vec2 side = glm::vec2(along.y, -along.x) * (width * 0.5f);  // to the right of p->q seen from above
    const glm::vec2 a = p - side, b = q - side, c = q + side, d = p + side;
    vec3 A(a.x, y, a.y), B(b.x, y, b.y), C(c.x, y, c.y), D(d.x, y, d.y);
    // Exchanging both pairs walks the same outline the other way round, which turns a normal that
    // points down into one that points up.
    if (FaceNormal(A, B, C).y < 0) {
        std::swap(A, D);
        std::swap(B, C);
    }
    Quad(A, B, C, D, color);
}

void MeshBuilder::Box(vec3 c, vec3 h, vec4 color, bool open) {
    // The digits stand for x, y and z, 0 for the low side and 1 for the high one: p011 is low x,
    // high y, high z.
    const vec3 p000 = c + vec3(-h.x, -h.y, -h.z), p001 = c + vec3(-h.x, -h.y, h.z), p010 = c + vec3(-h.x, h.y, -h.z),
               p011 = c + vec3(-h.x, h.y, h.z), p100 = c + vec3(h.x, -h.y, -h.z), p101 = c + vec3(h.x, -h.y, h.z),
               p110 = c + vec3(h.x, h.y, -h.z), p111 = c + vec3(h.x, h.y, h.z);
    Quad(p010, p011, p111, p110, color);               // top
    // The sides are baked a little darker than the top, so neighbouring faces differ even under
    // even light.
    Quad(p000, p010, p110, p100, Shade(color, 0.97f));  // -z
    Quad(p101, p111, p011, p001, Shade(color, 0.97f));  // +z
    Quad(p001, p011, p010, p000, Shade(color, 0.93f));  // -x
    Quad(p100, p110, p111, p101, Shade(color, 0.93f));  // +x
    if (!open) Quad(p000, p100, p101, p001, color);    // bottom
}

// The box is built round the origin first, so it turns about its own axis, and is then moved to c.
// Normals are turned but not moved. The bottom face is left out. At 90 degrees a point on +z ends
// on +x.
void MeshBuilder::TurnedBox(vec3 c, vec3 h, float yaw, vec4 color) {
    MeshBuilder local;
    local.Box(vec3(0), h, color, true);
    const float s = std::sin(yaw * kPi / 180.0f), co = std::cos(yaw * kPi / 180.0f);
    for (size_t i = 0; i < local.positions.size(); ++i) {
        const vec3 p = local.positions[i], n = local.normals[i];
        local.positions[i] = c + vec3(p.x * co + p.z * s, p.y, -p.x * s + p.z * co);
        local.normals[i] = vec3(n.x * co + n.z * s, n.y, -n.x * s + n.z * co);
    }
    Append(local);
}

// Neither end is capped, so a frustum seen from above needs something laid on top.
void MeshBuilder::Cone(vec3 base, float radius, float top, float height, int sides, vec4 color, float turn) {
    const vec3 apex = base + vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        // Both terms count half turns until they are multiplied by pi. With 4 sides and a turn of
        // 45, side 0 runs from 45 to 135 degrees.
        const float a0 = (turn / 180.0f + 2.0f * i / sides) * kPi, a1 = (turn / 180.0f + 2.0f * (i + 1) / sides) * kPi;
        const vec3 b0 = base + vec3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        const vec3 b1 = base + vec3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        // Fixed shading between 0.8 and 1, brightest for a side that starts near 0.8 radians (46
        // degrees).
        const vec4 shade = Shade(color, 0.9f + 0.1f * std::cos(a0 - 0.8f));
        if (top <= 0.0f) {
            Triangle(b1, b0, apex, shade);
        } else {
            const vec3 t0 = apex + vec3(std::cos(a0) * top, 0, std::sin(a0) * top);
            const vec3 t1 = apex + vec3(std::cos(a1) * top, 0, std::sin(a1) * top);
            Quad(b1, b0, t0, t1, shade);
        }
    }
}

void MeshBuilder::Blob(vec3 c, vec3 r, vec4 color, uint32_t seed) {
    // An octahedron with its six corners nudged about, then each face split once
    // through a pushed-out centre: 24 faces that read as a rock or a crown.
    vec3 corner[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -0.6f, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        // Remainders 0 to 999 give 0.8 to just under 1.2. Each corner moves only along its own
        // axis, so c stays inside the blob.
        const float wobble = 0.8f + 0.4f * float(Hash(seed * 13 + i) % 1000) / 1000.0f;
        corner[i] = c + corner[i] * r * wobble;
    }
    const int faces[8][3] = {{2, 4, 0}, {2, 1, 4}, {2, 5, 1}, {2, 0, 5}, {3, 0, 4}, {3, 4, 1}, {3, 1, 5}, {3, 5, 0}};
    for (int f = 0; f < 8; ++f) {
        const vec3 a = corner[faces[f][0]], b = corner[faces[f][1]], d = corner[faces[f][2]];
        const vec3 mid = (a + b + d) / 3.0f;
        const vec3 out = glm::normalize(mid - c);
        // For radii of 1 the push is 1.73 * 0.12 = 0.21.
        const vec3 m = mid + out * (glm::length(r) * 0.12f);
        const float light = 0.88f + 0.12f * out.y + 0.04f * float(Hash(seed + f) % 3);
        const vec4 col = Shade(color, light);
        // Keep every face pointing away from the centre.
        auto put = [&](vec3 p, vec3 q, vec3 s) {
            // p, q and s are copies, so the swap flips this one triangle only, and the faces table
            // need not be wound consistently.
            if (glm::dot(FaceNormal(p, q, s), (p + q + s) / 3.0f - c) < 0) std::swap(q, s);
            Triangle(p, q, s, col);
        };
        put(a, b, m);
        put(b, d, m);
        put(d, a, m);
    }
}

void MeshBuilder::Disc(vec3 c, float radius, float thickness, int sides, vec4 face, vec4 rim) {
    const float h = thickness * 0.5f;
    // Each step adds one slice: a triangle on either face, wound opposite ways, and a rim quad.
    // Ten sides make 40 triangles.
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * i / sides, a1 = 2.0f * kPi * (i + 1) / sides;
        const vec3 p0(std::cos(a0) * radius, std::sin(a0) * radius, 0), p1(std::cos(a1) * radius, std::sin(a1) * radius, 0);
        const vec3 front(0, 0, -h), back(0, 0, h);
        Triangle(c + front, c + p1 + front, c + p0 + front, face);
        Triangle(c + back, c + p0 + back, c + p1 + back, face);
        Quad(c + p0 + front, c + p1 + front, c + p1 + back, c + p0 + back, rim);
    }
}

// Copies geometry only; collides keeps this builder's value. The base is read before the first
// insert: with 8 vertices here, index 3 of the other becomes 11. The other must be a different
// builder, since its arrays are read while these grow.
void MeshBuilder::Append(const MeshBuilder& other) {
    const auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

bool MeshBuilder::Encode(std::string& bytes) const {
    // Every distinct position once, a colour palette and no normals (the reader works them
    // out again). Colours are rounded to what a screen shows (255ths); positions are kept
    // exact where the cars collide, and on a millimetre grid where they are only drawn.
    MeshData mesh;
    mesh.positions = positions;
    mesh.normals = normals;
    mesh.colors = colors;
    // Changes the copy, so the builder keeps its own colours. 0.35 becomes 89.25 and then 89 /
    // 255, and close shades can fall on one palette entry.
    for (vec4& c : mesh.colors) c = glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f;
    mesh.indices = indices;
    return MeshCodec::Encode(mesh, collides ? MeshCodec::Positions::Exact : MeshCodec::Positions::Grid, bytes);
}

bool MeshBuilder::Write(const std::string& file) const {
    std::string bytes;
    // Encoding comes before the file is opened, so a mesh that cannot be packed leaves an existing
    // file as it was. Only this failure prints a message; a file that cannot be opened just
    // returns false.
    if (!Encode(bytes)) {
        std::fprintf(stderr, "stage_generator: %s cannot be written compact (not whole triangles and quads, or beyond 16,000 units)\n", file.c_str());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace stagegen
