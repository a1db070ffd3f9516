#include "TrackLayout.h"

#include <algorithm>
#include <cmath>

namespace stagegen {

namespace {

constexpr float kDegrees = 57.2957795f;

// Start area of a stage: flat, long enough for the nine cars' start points around z = 0.
constexpr float kStageStartZ = -60.0f, kStageStartEnd = 40.0f;
// A shortcut piece begins a little behind its spawn point at z = 0.
constexpr float kShortcutStartZ = -30.0f, kShortcutStartEnd = 20.0f;

std::string ZoneTag(char zone) { return zone == 'I' ? "Increase" : "Decrease"; }

}  // namespace

float FinishLayout::GroundHeightAt(float z) const {
    return y - (std::clamp(z, groundZ0, groundZ1) - groundZ0) * shape.slope;
}

float Segment::PitchDegrees() const { return std::atan2(y0 - y1, z1 - z0) * kDegrees; }

float TrackLayout::HeightAt(float z) const {
    for (const Segment& s : segments)
        if (z >= s.z0 && z <= s.z1) return s.HeightAt(z);
    for (const Pit& p : pits)
        if (z > p.z0 && z < p.z1) return p.floorY;
    if (hasFinish && z >= finish.groundZ0) return finish.GroundHeightAt(std::min(z, finish.groundZ1));
    return segments.empty() ? 0.0f : segments.back().y1;
}

bool LayOut(const Recipe& recipe, bool shortcut, const FlightModel& flight, const FinishShape& finishShape, TrackLayout& out,
            std::string& error) {
    out = TrackLayout{};
    float z = shortcut ? kShortcutStartEnd : kStageStartEnd;
    float y = 0.0f;
    out.startZ = shortcut ? kShortcutStartZ : kStageStartZ;
    out.segments.push_back({Segment::Surface::Start, out.startZ, 0.0f, z, 0.0f});

    auto fail = [&](const Piece& p, const std::string& what) {
        error = "line " + std::to_string(p.line) + ": " + what;
        return false;
    };
    const Piece* previous = nullptr;
    float lipY = 0.0f, lipPitch = 0.0f;

    for (const Piece& piece : recipe.pieces) {
        const float z0 = z;
        const bool afterRamp = previous && previous->kind == Piece::Kind::Ramp;
        const bool afterGap = previous && previous->kind == Piece::Kind::Gap;
        switch (piece.kind) {
            case Piece::Kind::Slope:
            case Piece::Kind::Land:
                if (afterRamp) y -= 1.0f;  // the lip stands proud of what follows
                out.segments.push_back({Segment::Surface::Road, z, y, z + piece.length, y - piece.height});
                if (afterGap) out.pits.back().landY = y;
                z += piece.length;
                y -= piece.height;
                break;
            case Piece::Kind::Ramp:
                out.segments.push_back({Segment::Surface::Ramp, z, y, z + piece.length, y + piece.height});
                z += piece.length;
                y += piece.height;
                lipY = y;
                lipPitch = out.segments.back().PitchDegrees();
                out.jumps.push_back({{0.0f, y, z}, lipPitch});
                break;
            case Piece::Kind::Gap:
                if (!afterRamp) return fail(piece, "a gap must follow a ramp");
                y -= piece.height;
                // The floor sits well under the landing; a car that falls short climbs out at its far end.
                out.pits.push_back({z, z + piece.length, std::min(y, lipY) - 4.0f, y});
                z += piece.length;
                break;
            case Piece::Kind::Exit:
                if (out.hasExit) return fail(piece, "only one exit");
                out.hasExit = true;
                out.exit = {{0.0f, y + 1.0f, z}, 0.0f};
                break;
            case Piece::Kind::Finish: {
                if (shortcut) return fail(piece, "a shortcut piece ends at its exit, not a finish");
                FinishLayout& f = out.finish;
                out.hasFinish = true;
                f.shape = finishShape;
                // The straight run-in, the line at its end, the finish ground beyond.
                f.runInZ0 = z;
                f.lineZ = z + f.shape.runIn;
                f.y = y - f.shape.runIn * f.shape.slope;
                out.segments.push_back({Segment::Surface::Road, z, y, f.lineZ, f.y});
                f.groundZ0 = f.lineZ;
                f.groundZ1 = f.groundZ0 + f.shape.length;
                z = f.groundZ1;
                break;
            }
        }
        if (piece.kind == Piece::Kind::Land && !afterGap && !afterRamp)
            return fail(piece, "a landing comes after a ramp or a gap");

        // What stands on the piece.
        const Segment& seg = out.segments.back();
        const float mid = 0.5f * (z0 + z);
        const float pitch = piece.kind == Piece::Kind::Gap ? 0.0f : seg.PitchDegrees();
        auto onRoad = [&](float x, float at, float lift) {
            const float h = piece.kind == Piece::Kind::Gap ? lipY : seg.HeightAt(std::clamp(at, seg.z0, seg.z1));
            return Placed{{x, h + lift, at}, pitch};
        };
        for (const CoinRun& run : piece.coins) {
            const float x = LaneX(run.lane);
            if (run.shape == CoinRun::Shape::Line) {
                const float spacing = std::min(5.0f, (z - z0) / float(run.count + 1));
                for (int k = 0; k < run.count; ++k)
                    out.coins.push_back(onRoad(x, mid + (float(k) - 0.5f * float(run.count - 1)) * spacing, 1.2f));
            } else {
                // Along the flight from the lip of the ramp this piece ends on (or the one before a gap).
                const float angle = (piece.kind == Piece::Kind::Ramp ? pitch : lipPitch) / -kDegrees;
                const float vz = flight.launchSpeed * std::cos(angle), vy = flight.launchSpeed * std::sin(angle);
                const float fromZ = piece.kind == Piece::Kind::Ramp ? z : z0, fromY = piece.kind == Piece::Kind::Ramp ? y : lipY;
                const float flightTime = (vy + std::sqrt(vy * vy + 2.0f * flight.gravity * 3.0f)) / flight.gravity;
                for (int k = 0; k < run.count; ++k) {
                    const float t = flightTime * float(k + 1) / float(run.count + 1);
                    out.coins.push_back({{x, fromY + 1.2f + vy * t - 0.5f * flight.gravity * t * t, fromZ + vz * t}, 0.0f});
                }
            }
        }
        for (size_t k = 0; k < piece.boosts.size(); ++k) {
            const float at = z0 + (z - z0) * float(k + 1) / float(piece.boosts.size() + 1);
            out.boosts.push_back(onRoad(LaneX(piece.boosts[k]), at, 0.0f));
        }
        for (size_t k = 0; k < piece.redPortals.size(); ++k) {
            const float at = z0 + (z - z0) * float(k + 1) / float(piece.redPortals.size() + 1);
            out.redPortals.push_back(onRoad(LaneX(piece.redPortals[k]), at, 0.0f));
        }
        if (piece.hasPortal) {
            if (out.hasPortal) return fail(piece, "only one entry portal");
            if (shortcut) return fail(piece, "a shortcut piece has no entry portal");
            out.hasPortal = true;
            out.portal = onRoad(LaneX(piece.portalLane), mid, 0.0f);
            out.portal.pitch = 0.0f;
        }
        if (piece.kind == Piece::Kind::Land) {
            Landing landing{mid, seg.HeightAt(mid), pitch, piece.turned, {}};
            // Zones cover where flights come down: the first two thirds of the landing.
            const float zoneEnd = z0 + (z - z0) * 0.66f;
            const Lane lanes[3] = {Lane::Left, Lane::Centre, Lane::Right};
            for (int k = 0; k < 3; ++k)
                if (piece.zones[k] != '.') landing.zones.push_back({ZoneTag(piece.zones[k]), LaneX(lanes[k]), z0, zoneEnd});
            out.landings.push_back(landing);
        }
        previous = &piece;
    }
    if (previous && previous->kind == Piece::Kind::Ramp) return fail(*previous, "a ramp needs road after it");
    if (previous && previous->kind == Piece::Kind::Gap) return fail(*previous, "a gap needs a landing after it");
    if (shortcut) {
        if (!out.hasExit) {
            error = "a shortcut piece needs its exit";
            return false;
        }
        // The road runs on a little past the exit gate.
        if (out.segments.back().z1 < out.exit.position.z + 30.0f) {
            const Segment& last = out.segments.back();
            out.segments.push_back({Segment::Surface::Road, last.z1, last.y1, out.exit.position.z + 30.0f, last.y1});
        }
        out.endZ = out.segments.back().z1;
        return true;
    }
    if (!out.hasFinish) {
        error = "a stage needs a finish";
        return false;
    }
    if (!out.hasPortal || !out.hasExit) {
        error = "a stage needs an entry portal and, after it, an exit";
        return false;
    }
    if (out.exit.position.z <= out.portal.position.z + 50.0f) {
        error = "the exit must come well after the entry portal";
        return false;
    }
    out.endZ = out.finish.groundZ1;
    return true;
}

}  // namespace stagegen
