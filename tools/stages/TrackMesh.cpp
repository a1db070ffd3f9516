#include "TrackMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "race/RaceContent.h"

namespace stagegen {

namespace {

constexpr float kColumns[] = {10, 14, 20, 28, 40, 60, 85, 120};
constexpr int kColumnCount = 8;
constexpr float kLift = 0.04f;  // paint above the surface it lies on

// A seven-segment style glyph: strokes as (x0, z0, x1, z1) in a 0..1 wide, 0..2 tall box.
struct Stroke {
    float x0, z0, x1, z1;
};

std::vector<Stroke> Glyph(char c) {
    // Segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
    const Stroke a{0, 2, 1, 2}, b{1, 1, 1, 2}, cc{1, 0, 1, 1}, d{0, 0, 1, 0}, e{0, 0, 0, 1}, f{0, 1, 0, 2}, g{0, 1, 1, 1};
    switch (c) {
        case '0': return {a, b, cc, d, e, f};
        case '1': return {b, cc};
        case '2': return {a, b, g, e, d};
        case '3': return {a, b, g, cc, d};
        case '4': return {f, g, b, cc};
        case '5': return {a, f, g, cc, d};
        case '6': return {a, f, g, e, cc, d};
        case '7': return {a, b, cc};
        case '8': return {a, b, cc, d, e, f, g};
        case '9': return {a, b, cc, d, f, g};
        case 'x': return {{0.1f, 0.1f, 0.9f, 1.1f}, {0.1f, 1.1f, 0.9f, 0.1f}};
        default: return {};
    }
}

void Column(float z, const Terrain& terrain, int side, float out[kColumnCount]) {
    for (int i = 0; i < kColumnCount; ++i) out[i] = terrain.Height(side * kColumns[i], z);
}

// Ground on both sides between two depths.
void GroundBetween(MeshBuilder& mesh, const Terrain& terrain, float za, float zb) {
    for (int side : {-1, 1}) {
        float ha[kColumnCount], hb[kColumnCount];
        Column(za, terrain, side, ha);
        Column(zb, terrain, side, hb);
        for (int i = 0; i + 1 < kColumnCount; ++i) {
            const float x0 = side * kColumns[i], x1 = side * kColumns[i + 1];
            const vec4 colour = terrain.Colour(0.5f * (x0 + x1), 0.5f * (za + zb));
            vec3 p0(x0, ha[i], za), p1(x0, hb[i], zb), p2(x1, hb[i + 1], zb), p3(x1, ha[i + 1], za);
            if (side < 0) mesh.Quad(p3, p2, p1, p0, colour);
            else mesh.Quad(p0, p1, p2, p3, colour);
        }
    }
}

// A quad of road surface across the full width between two depths, on a straight segment.
void RoadQuad(MeshBuilder& mesh, float x0, float x1, float za, float ya, float zb, float yb, vec4 colour) {
    mesh.Quad({x0, ya, za}, {x0, yb, zb}, {x1, yb, zb}, {x1, ya, za}, colour);
}

void PaintRoad(MeshBuilder& view, const Segment& s, float za, float zb, const Theme& theme) {
    const float ya = s.HeightAt(za), yb = s.HeightAt(zb);
    if (s.surface == Segment::Surface::Ramp) {
        // Warning stripes across the ramp, its sides closed down to the ground.
        const int bands = std::max(2, int((zb - za) / 2.0f));
        for (int k = 0; k < bands; ++k) {
            const float z0 = za + (zb - za) * k / bands, z1 = za + (zb - za) * (k + 1) / bands;
            RoadQuad(view, -kRoadHalfWidth, kRoadHalfWidth, z0, s.HeightAt(z0), z1, s.HeightAt(z1),
                     k % 2 ? theme.kerbB : theme.kerbA);
        }
        for (int side : {-1, 1}) {
            const float x = side * kRoadHalfWidth;
            vec3 a(x, s.y0 - 1.0f, za), b(x, s.y0 - 1.0f, zb), c(x, yb, zb), d(x, ya, za);
            if (side > 0) view.Quad(a, d, c, b, Shade(theme.road, 0.8f));
            else view.Quad(a, b, c, d, Shade(theme.road, 0.8f));
        }
        return;
    }
    RoadQuad(view, -kRoadHalfWidth + 1.0f, kRoadHalfWidth - 1.0f, za, ya, zb, yb, theme.road);
    // Kerbs in blocks of 4 units, lane dashes every 12.
    for (float z = std::floor(za / 4.0f) * 4.0f; z < zb; z += 4.0f) {
        const float z0 = std::max(z, za), z1 = std::min(z + 4.0f, zb);
        if (z1 - z0 < 0.01f) continue;
        const vec4 kerb = (int(std::floor(z / 4.0f)) & 1) ? theme.kerbA : theme.kerbB;
        RoadQuad(view, -kRoadHalfWidth, -kRoadHalfWidth + 1.0f, z0, s.HeightAt(z0), z1, s.HeightAt(z1), kerb);
        RoadQuad(view, kRoadHalfWidth - 1.0f, kRoadHalfWidth, z0, s.HeightAt(z0), z1, s.HeightAt(z1), kerb);
    }
    for (float z = std::ceil(za / 12.0f) * 12.0f; z + 4.0f <= zb; z += 12.0f)
        for (float x : {-2.5f, 2.5f})
            RoadQuad(view, x - 0.15f, x + 0.15f, z, s.HeightAt(z) + kLift, z + 4.0f, s.HeightAt(z + 4.0f) + kLift,
                     theme.roadLine);
}

}  // namespace

void PaintText(MeshBuilder& mesh, const char* text, vec3 at, float size, vec4 colour, float slope) {
    // Drawn two and a half times longer than wide: seen from a low camera far ahead, the
    // letters shorten by about that much and read as ordinary type.
    const float unit = size * 0.5f, advance = unit * 1.6f, thick = size * 0.16f, stretch = 2.5f;
    const float width = advance * float(std::strlen(text)) - (advance - unit);
    float x = at.x - width * 0.5f;
    for (const char* c = text; *c; ++c) {
        if (*c == '.') {
            mesh.FlatRect({x + thick * 0.5f, at.y + kLift, at.z + thick * stretch * 0.5f}, thick * 0.5f, thick * stretch * 0.5f, colour);
            x += thick * 2.0f;
            continue;
        }
        for (const Stroke& s : Glyph(*c)) {
            const glm::vec2 p(x + s.x0 * unit, at.z + s.z0 * unit * stretch), q(x + s.x1 * unit, at.z + s.z1 * unit * stretch);
            // Extend each stroke by half its thickness so the corners close; every corner
            // sits on the surface, which may slope along z.
            const glm::vec2 along = glm::normalize(q - p);
            const glm::vec2 dir = along * (thick * 0.5f * (std::abs(along.y) > 0.9f ? stretch : 1.0f));
            const float width = thick * (std::abs(along.x) > 0.9f ? stretch : 1.0f);
            const glm::vec2 side = glm::vec2(along.y, -along.x) * (width * 0.5f);
            const glm::vec2 a = p - dir - side, b = q + dir - side, cc = q + dir + side, d = p - dir + side;
            auto on = [&](glm::vec2 v) { return vec3(v.x, at.y + kLift + slope * (v.y - at.z), v.y); };
            vec3 A = on(a), B = on(b), C = on(cc), D = on(d);
            if (glm::cross(B - A, C - A).y < 0.0f) {
                std::swap(A, D);
                std::swap(B, C);
            }
            mesh.Quad(A, B, C, D, colour);
        }
        x += advance;
    }
}

namespace {

/// Where the road's stretches begin and end, from the start to the road's end.
std::vector<float> ChunkEdges(const TrackLayout& layout, float chunkLength) {
    const float roadEnd = layout.hasFinish ? layout.finish.groundZ0 : layout.endZ;
    std::vector<float> edges;
    for (float z = layout.startZ; z < roadEnd; z += chunkLength) edges.push_back(z);
    if (edges.size() > 1 && roadEnd - edges.back() < chunkLength * 0.25f) edges.pop_back();  // no sliver at the end
    if (layout.hasFinish) {
        // The run-in to the finish line lies in one piece of road: a seam between two
        // pieces there could bounce the car just before the needle launches it.
        while (edges.size() > 1 && edges.back() > layout.finish.runInZ0 - 10.0f) edges.pop_back();
    }
    edges.push_back(roadEnd);
    return edges;
}

/// The stretch's edges and every place the surface bends inside it, in order, so each
/// quad lies on one straight piece.
std::vector<float> SurfaceCuts(const TrackLayout& layout, float z0, float z1) {
    std::set<float> cuts = {z0, z1};
    for (float z = z0; z < z1; z += 20.0f) cuts.insert(z);
    for (const Segment& s : layout.segments)
        for (float z : {s.z0, s.z1})
            if (z > z0 && z < z1) cuts.insert(z);
    for (const Pit& p : layout.pits)
        for (float z : {p.z0, p.z1, p.z1 - 10.0f})
            if (z > z0 && z < z1) cuts.insert(z);
    return {cuts.begin(), cuts.end()};
}

/// A pit's floor between two depths, the climb out at its far end, and its walls down
/// from the ground on each side.
void PitSlice(TrackChunk& chunk, const Pit& p, const Theme& theme, const Terrain& terrain, float za, float zb) {
    const float climb = p.z1 - 10.0f;
    auto floorAt = [&](float z) { return z <= climb ? p.floorY : p.floorY + (p.landY - p.floorY) * (z - climb) / 10.0f; };
    const vec4 floor = Shade(theme.shoulder, 0.75f);
    RoadQuad(chunk.view, -kRoadHalfWidth, kRoadHalfWidth, za, floorAt(za), zb, floorAt(zb), floor);
    RoadQuad(chunk.road, -kRoadHalfWidth, kRoadHalfWidth, za, floorAt(za), zb, floorAt(zb), floor);
    for (int side : {-1, 1}) {
        const float x = side * kRoadHalfWidth;
        vec3 a(x, floorAt(za), za), b(x, floorAt(zb), zb), c(x, terrain.Height(x, zb), zb), d(x, terrain.Height(x, za), za);
        if (side < 0) chunk.view.Quad(a, d, c, b, Shade(theme.shoulder, 0.6f));
        else chunk.view.Quad(a, b, c, d, Shade(theme.shoulder, 0.6f));
    }
}

/// The ground beside the road between two depths, and the road there: painted and
/// driven on where a segment lies, a pit's floor where there is none.
void SurfaceSlice(TrackChunk& chunk, const TrackLayout& layout, const Theme& theme, const Terrain& terrain, float za,
                  float zb) {
    const float mid = 0.5f * (za + zb);
    GroundBetween(chunk.view, terrain, za, zb);
    const Segment* seg = nullptr;
    for (const Segment& s : layout.segments)
        if (mid >= s.z0 && mid <= s.z1) seg = &s;
    if (seg) {
        PaintRoad(chunk.view, *seg, za, zb, theme);
        RoadQuad(chunk.road, -kRoadHalfWidth, kRoadHalfWidth, za, seg->HeightAt(za), zb, seg->HeightAt(zb), theme.road);
        return;
    }
    for (const Pit& p : layout.pits)
        if (mid > p.z0 && mid < p.z1) PitSlice(chunk, p, theme, terrain, za, zb);
}

/// The back faces of the ramp lips in the stretch, down to whatever follows.
void RampBacks(TrackChunk& chunk, const TrackLayout& layout, const Theme& theme) {
    for (const Segment& s : layout.segments) {
        if (s.surface != Segment::Surface::Ramp || s.z1 < chunk.z0 || s.z1 >= chunk.z1) continue;
        float below = s.y0 - 1.0f;
        for (const Pit& p : layout.pits)
            if (std::abs(p.z0 - s.z1) < 0.01f) below = p.floorY;
        const float z = s.z1, top = s.y1;
        chunk.view.Quad({kRoadHalfWidth, below, z}, {kRoadHalfWidth, top, z}, {-kRoadHalfWidth, top, z},
                        {-kRoadHalfWidth, below, z}, Shade(theme.road, 0.7f));
    }
}

TrackChunk RoadChunk(const TrackLayout& layout, const Theme& theme, const Terrain& terrain, float z0, float z1) {
    TrackChunk chunk;
    chunk.z0 = z0;
    chunk.z1 = z1;
    const std::vector<float> zs = SurfaceCuts(layout, z0, z1);
    for (size_t i = 0; i + 1 < zs.size(); ++i) SurfaceSlice(chunk, layout, theme, terrain, zs[i], zs[i + 1]);
    RampBacks(chunk, layout, theme);
    return chunk;
}

/// Decor lanes: a flat strip on each side that the display cars drive along.
void DecorLanes(MeshBuilder& lanes, const TrackLayout& layout, const Theme& theme, const Terrain& terrain) {
    for (float z = layout.startZ; z < layout.endZ; z += 20.0f) {
        const float zb = std::min(z + 20.0f, layout.endZ);
        for (int side : {-1, 1}) {
            const float x0 = side * (Terrain::kLaneX - Terrain::kLaneHalfWidth), x1 = side * (Terrain::kLaneX + Terrain::kLaneHalfWidth);
            vec3 a(x0, terrain.Height(x0, z), z), b(x0, terrain.Height(x0, zb), zb), c(x1, terrain.Height(x1, zb), zb),
                d(x1, terrain.Height(x1, z), z);
            if (side < 0) lanes.Quad(d, c, b, a, theme.shoulder);
            else lanes.Quad(a, b, c, d, theme.shoulder);
        }
    }
}

/// The finish ground's colours in the stretch: the multiplier bands, one colour and the
/// next, with the ground beside them.
void FinishBands(TrackChunk& chunk, const FinishLayout& f, const Terrain& terrain, float half) {
    std::set<float> cuts = {chunk.z0, chunk.z1};
    for (float z = f.lineZ; z < chunk.z1; z += RaceFinish::BandLength)
        if (z > chunk.z0) cuts.insert(z);
    for (float z = chunk.z0; z < chunk.z1; z += 40.0f) cuts.insert(z);
    const std::vector<float> zs(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < zs.size(); ++i) {
        const float za = zs[i], zb = zs[i + 1];
        const int band = int(std::floor((0.5f * (za + zb) - f.lineZ) / RaceFinish::BandLength));
        const vec4 colour = band % 2 ? Hex("#ef7b54") : Hex("#f2c14e");
        RoadQuad(chunk.view, -half, half, za, f.GroundHeightAt(za), zb, f.GroundHeightAt(zb), colour);
        GroundBetween(chunk.view, terrain, za, zb);
    }
}

/// A white line where each band in the stretch starts, and its multiplier written large just past it.
void BandLabels(TrackChunk& chunk, const FinishLayout& f, float half) {
    for (int band = 0; f.lineZ + RaceFinish::BandLength * band < f.groundZ1; ++band) {
        const float start = f.lineZ + RaceFinish::BandLength * band;
        if (start + RaceFinish::BandLength <= chunk.z0 || start >= chunk.z1) continue;
        if (band > 0 && start >= chunk.z0 && start < chunk.z1)
            RoadQuad(chunk.view, -half, half, start, f.GroundHeightAt(start) + kLift, start + 1.5f,
                     f.GroundHeightAt(start + 1.5f) + kLift, Hex("#ffffff"));
        const float labelZ = start + 6.0f;
        if (labelZ < chunk.z0 || labelZ >= chunk.z1) continue;
        const float value = RaceFinish::FirstMultiplier + RaceFinish::MultiplierStep * float(band);
        char text[16];
        if (std::fmod(value, 1.0f) == 0.0f) std::snprintf(text, sizeof text, "x%d", int(value));
        else std::snprintf(text, sizeof text, "x%d.5", int(value));
        PaintText(chunk.view, text, {0.0f, f.GroundHeightAt(labelZ), labelZ}, 6.0f, Hex("#ffffff"), -f.shape.slope);
    }
}

/// Finish ground: the multiplier bands, each labelled, and the wall at the far end. Only
/// drawn here: the car slides on one box (see the stage writer).
void FinishGround(std::vector<TrackChunk>& out, const FinishLayout& f, const Terrain& terrain, float chunkLength) {
    const float half = kRoadHalfWidth + 2.0f;
    for (float z0 = f.groundZ0; z0 < f.groundZ1 - 0.01f; z0 += chunkLength) {
        TrackChunk chunk;
        chunk.z0 = z0;
        chunk.z1 = std::min(z0 + chunkLength, f.groundZ1);
        FinishBands(chunk, f, terrain, half);
        BandLabels(chunk, f, half);
        if (chunk.z1 >= f.groundZ1 - 0.01f) {
            const float y = f.GroundHeightAt(f.groundZ1);
            chunk.view.Box({0, y + 4.0f, f.groundZ1 + 1.0f}, {half, 4.0f, 1.0f}, Hex("#d9d4c8"), true);
        }
        out.push_back(std::move(chunk));
    }
}

}  // namespace

TrackMeshes BuildTrackMeshes(const TrackLayout& layout, const Theme& theme, const Terrain& terrain, float chunkLength) {
    TrackMeshes out;
    const std::vector<float> edges = ChunkEdges(layout, chunkLength);
    for (size_t c = 0; c + 1 < edges.size(); ++c) out.chunks.push_back(RoadChunk(layout, theme, terrain, edges[c], edges[c + 1]));
    DecorLanes(out.lanes, layout, theme, terrain);
    if (layout.hasFinish) FinishGround(out.finish, layout.finish, terrain, chunkLength);
    return out;
}

}  // namespace stagegen
