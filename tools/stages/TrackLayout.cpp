/*
 * Turns a recipe's list of pieces into positions for road, pits, coins, portals and landings.
 * LayOut makes one Paver and gives it the pieces in order. The Paver keeps a cursor (z_, y_) at
 * the end of the road so far, and each piece moves it on, so a piece's place depends on those
 * before it. What stands on a piece is placed after its road, because it reads the segment just
 * added. Close then checks what can only be known at the end, and the height functions answer
 * questions about the result.
 */
#include "TrackLayout.h"

#include <algorithm>
#include <cmath>

#include "race/RaceContent.h"

namespace stagegen {

namespace {

constexpr float kDegrees = 57.2957795f;

// Start area of a stage: flat, long enough for the nine cars' start points around z = 0.
constexpr float kStageStartZ = -60.0f, kStageStartEnd = 40.0f;
// A shortcut piece begins a little behind its spawn point at z = 0.
constexpr float kShortcutStartZ = -30.0f, kShortcutStartEnd = 20.0f;

// Every letter but 'I' means Decrease; LayZones skips the empty mark '.' before calling this.
std::string ZoneTag(char zone) { return zone == 'I' ? RaceTags::Increase : RaceTags::Decrease; }

}  // namespace

float FinishLayout::GroundHeightAt(float z) const {
    // With a slope of 0.1, a point 20 past the start lies 2 below y. Outside the ground the
    // nearest edge's height holds.
    return y - (std::clamp(z, groundZ0, groundZ1) - groundZ0) * shape.slope;
}

// A ramp that rises 3 over 12 gives about -14 degrees, since y0 - y1 is negative.
float Segment::PitchDegrees() const { return std::atan2(y0 - y1, z1 - z0) * kDegrees; }

float TrackLayout::HeightAt(float z) const {
    // Both ends count, and the earlier segment wins a shared edge: at a ramp's end this gives the
    // lip, not the lower road that follows.
    for (const Segment& s : segments)
        if (z >= s.z0 && z <= s.z1) return s.HeightAt(z);
    for (const Pit& p : pits)
        if (z > p.z0 && z < p.z1) return p.floorY;
    if (hasFinish && z >= finish.groundZ0) return finish.GroundHeightAt(std::min(z, finish.groundZ1));
    return segments.empty() ? 0.0f : segments.back().y1;
}

namespace {

/// Lays a recipe's pieces one after another down the hill, each piece's road first and
/// then what stands on it, and checks the whole once the last piece is down.
class Paver {
public:
    Paver(bool shortcut, const FlightModel& flight, const FinishShape& finish, TrackLayout& out, std::string& error)
        : shortcut_(shortcut), flight_(flight), finish_(finish), out_(out), error_(error) {
        // Clears whatever the caller's layout held, so one layout can be used again.
        out_ = TrackLayout{};
        z_ = shortcut ? kShortcutStartEnd : kStageStartEnd;
        out_.startZ = shortcut ? kShortcutStartZ : kStageStartZ;
        out_.segments.push_back({Segment::Surface::Start, out_.startZ, 0.0f, z_, 0.0f});
    }

    bool Lay(const Piece& piece) {
        // Kept because LayRoad moves z_ to the piece's end, and LayThings needs both ends.
        const float z0 = z_;
        const bool afterRamp = previous_ && previous_->kind == Piece::Kind::Ramp;
        const bool afterGap = previous_ && previous_->kind == Piece::Kind::Gap;
        if (!LayRoad(piece, afterRamp, afterGap)) return false;
        if (piece.kind == Piece::Kind::Land && !afterGap && !afterRamp)
            return Fail(piece, "a landing comes after a ramp or a gap");
        if (!LayThings(piece, z0)) return false;
        previous_ = &piece;
        return true;
    }

    bool Close() {
        if (previous_ && previous_->kind == Piece::Kind::Ramp) return Fail(*previous_, "a ramp needs road after it");
        if (previous_ && previous_->kind == Piece::Kind::Gap) return Fail(*previous_, "a gap needs a landing after it");
        return shortcut_ ? CloseShortcut() : CloseStage();
    }

private:
    bool Fail(const Piece& p, const std::string& what) {
        // Laying stops at the first failure, so the message names the first piece that cannot be
        // built.
        error_ = "line " + std::to_string(p.line) + ": " + what;
        return false;
    }
    bool Fail(const std::string& what) {
        error_ = what;
        return false;
    }

    /// The piece's own stretch of road (or hole, or finish), and the marks it leaves.
    bool LayRoad(const Piece& piece, bool afterRamp, bool afterGap) {
        switch (piece.kind) {
            case Piece::Kind::Slope:
            case Piece::Kind::Land:
                // Only road directly after a ramp drops here; after a gap, the gap's own height
                // has already lowered y_.
                if (afterRamp) y_ -= 1.0f;  // the lip stands proud of what follows
                out_.segments.push_back({Segment::Surface::Road, z_, y_, z_ + piece.length, y_ - piece.height});
                if (afterGap) out_.pits.back().landY = y_;
                z_ += piece.length;
                y_ -= piece.height;
                break;
            case Piece::Kind::Ramp:
                out_.segments.push_back({Segment::Surface::Ramp, z_, y_, z_ + piece.length, y_ + piece.height});
                z_ += piece.length;
                y_ += piece.height;
                // Kept beyond this piece: a following gap needs the lip for its floor and for
                // coins hung over it.
                lipY_ = y_;
                lipPitch_ = out_.segments.back().PitchDegrees();
                out_.jumps.push_back({{0.0f, y_, z_}, lipPitch_});
                break;
            case Piece::Kind::Gap:
                if (!afterRamp) return Fail(piece, "a gap must follow a ramp");
                y_ -= piece.height;
                // The floor sits well under the landing; a car that falls short climbs out at its far end.
                out_.pits.push_back({z_, z_ + piece.length, std::min(y_, lipY_) - 4.0f, y_});
                z_ += piece.length;
                break;
            case Piece::Kind::Exit:
                if (out_.hasExit) return Fail(piece, "only one exit");
                out_.hasExit = true;
                // An exit has no length, so the cursor stays and the next piece starts at the same
                // z.
                out_.exit = {{0.0f, y_ + 1.0f, z_}, 0.0f};
                break;
            case Piece::Kind::Finish:
                if (shortcut_) return Fail(piece, "a shortcut piece ends at its exit, not a finish");
                LayFinish();
                break;
        }
        return true;
    }

    /// The straight run-in, the line at its end, the finish ground beyond.
    void LayFinish() {
        FinishLayout& f = out_.finish;
        out_.hasFinish = true;
        f.shape = finish_;
        f.runInZ0 = z_;
        f.lineZ = z_ + f.shape.runIn;
        // A run-in of 50 at slope 0.1 from y = -20 puts the line at -25. The ground beyond goes on
        // from there without a step.
        f.y = y_ - f.shape.runIn * f.shape.slope;
        // Only the run-in becomes a segment; heights past the line come from GroundHeightAt.
        out_.segments.push_back({Segment::Surface::Road, z_, y_, f.lineZ, f.y});
        f.groundZ0 = f.lineZ;
        f.groundZ1 = f.groundZ0 + f.shape.length;
        z_ = f.groundZ1;
    }

    /// What stands on the piece just laid, from `z0` to where the road now ends.
    bool LayThings(const Piece& piece, float z0) {
        // After a gap this is still the ramp before it, which is why gaps take their height from
        // lipY_ and a pitch of 0. The reference holds because nothing here adds segments.
        const Segment& seg = out_.segments.back();
        const float mid = 0.5f * (z0 + z_);
        const float pitch = piece.kind == Piece::Kind::Gap ? 0.0f : seg.PitchDegrees();
        auto onRoad = [&](float x, float at, float lift) {
            const float h = piece.kind == Piece::Kind::Gap ? lipY_ : seg.HeightAt(std::clamp(at, seg.z0, seg.z1));
            return Placed{{x, h + lift, at}, pitch};
        };
        for (const CoinRun& run : piece.coins) {
            if (run.shape == CoinRun::Shape::Line) {
                // Coins sit around the middle and close up on short pieces: three on 40 units
                // stand 5 apart, seven on 20 units stand 2.5 apart, and none passes an end.
                const float spacing = std::min(5.0f, (z_ - z0) / float(run.count + 1));
                for (int k = 0; k < run.count; ++k)
                    out_.coins.push_back(onRoad(LaneX(run.lane), mid + (float(k) - 0.5f * float(run.count - 1)) * spacing, 1.2f));
            } else {
                CoinArc(piece, run, z0, pitch);
            }
        }
        for (size_t k = 0; k < piece.boosts.size(); ++k) {
            // Splits the piece evenly and leaves both ends free: two boosts on 30 units stand at
            // 10 and 20.
            const float at = z0 + (z_ - z0) * float(k + 1) / float(piece.boosts.size() + 1);
            out_.boosts.push_back(onRoad(LaneX(piece.boosts[k]), at, 0.0f));
        }
        for (size_t k = 0; k < piece.redPortals.size(); ++k) {
            const float at = z0 + (z_ - z0) * float(k + 1) / float(piece.redPortals.size() + 1);
            out_.redPortals.push_back(onRoad(LaneX(piece.redPortals[k]), at, 0.0f));
        }
        if (piece.hasPortal) {
            if (out_.hasPortal) return Fail(piece, "only one entry portal");
            if (shortcut_) return Fail(piece, "a shortcut piece has no entry portal");
            out_.hasPortal = true;
            out_.portal = onRoad(LaneX(piece.portalLane), mid, 0.0f);
            // Undoes the road's pitch, so the portal stands upright on a slope.
            out_.portal.pitch = 0.0f;
        }
        if (piece.kind == Piece::Kind::Land) LayZones(piece, z0, seg, pitch);
        return true;
    }

    /// Coins along the flight from the lip of the ramp this piece ends on (or the one before a gap).
    void CoinArc(const Piece& piece, const CoinRun& run, float z0, float pitch) {
        const float x = LaneX(run.lane);
        // Pitch is negative going up, so the minus sign turns it into an upward angle in radians.
        const float angle = (piece.kind == Piece::Kind::Ramp ? pitch : lipPitch_) / -kDegrees;
        const float vz = flight_.launchSpeed * std::cos(angle), vy = flight_.launchSpeed * std::sin(angle);
        // On a ramp the flight starts at the piece's end; over a gap it starts at the piece's
        // beginning, which is the same lip.
        const float fromZ = piece.kind == Piece::Kind::Ramp ? z_ : z0, fromY = piece.kind == Piece::Kind::Ramp ? y_ : lipY_;
        // Solves for the time to fall to 3 below the lip. A ramp rising 3 over 12 at speed 45 and
        // gravity 30 gives vy = 10.9 and about 0.94 seconds, or some 41 units of z.
        const float flightTime = (vy + std::sqrt(vy * vy + 2.0f * flight_.gravity * 3.0f)) / flight_.gravity;
        for (int k = 0; k < run.count; ++k) {
            const float t = flightTime * float(k + 1) / float(run.count + 1);
            out_.coins.push_back({{x, fromY + 1.2f + vy * t - 0.5f * flight_.gravity * t * t, fromZ + vz * t}, 0.0f});
        }
    }

    /// A landing's zones: they cover where flights come down, the first two thirds of it.
    void LayZones(const Piece& piece, float z0, const Segment& seg, float pitch) {
        const float mid = 0.5f * (z0 + z_);
        Landing landing{mid, seg.HeightAt(mid), pitch, piece.turned, {}};
        // A landing from 100 to 160 has zones from 100 to 139.6, while its centre stays at 130,
        // the middle of the whole piece.
        const float zoneEnd = z0 + (z_ - z0) * 0.66f;
        const Lane lanes[3] = {Lane::Left, Lane::Centre, Lane::Right};
        for (int k = 0; k < 3; ++k)
            if (piece.zones[k] != '.') landing.zones.push_back({ZoneTag(piece.zones[k]), LaneX(lanes[k]), z0, zoneEnd});
        out_.landings.push_back(landing);
    }

    bool CloseShortcut() {
        if (!out_.hasExit) return Fail("a shortcut piece needs its exit");
        // The road runs on a little past the exit gate.
        if (out_.segments.back().z1 < out_.exit.position.z + 30.0f) {
            const Segment& last = out_.segments.back();
            out_.segments.push_back({Segment::Surface::Road, last.z1, last.y1, out_.exit.position.z + 30.0f, last.y1});
        }
        out_.endZ = out_.segments.back().z1;
        return true;
    }

    bool CloseStage() {
        if (!out_.hasFinish) return Fail("a stage needs a finish");
        if (!out_.hasPortal || !out_.hasExit) return Fail("a stage needs an entry portal and, after it, an exit");
        // Compared only after both are known to exist; exactly 50 apart still fails.
        if (out_.exit.position.z <= out_.portal.position.z + 50.0f) return Fail("the exit must come well after the entry portal");
        out_.endZ = out_.finish.groundZ1;
        return true;
    }

    const bool shortcut_;
    const FlightModel& flight_;
    const FinishShape& finish_;
    TrackLayout& out_;
    std::string& error_;
    float z_ = 0.0f, y_ = 0.0f;
    /// Height and pitch of the last ramp's lip.
    float lipY_ = 0.0f, lipPitch_ = 0.0f;
    // Points into the recipe's list, which has to stay in place until Close has run.
    const Piece* previous_ = nullptr;
};

}  // namespace

// On failure, out keeps the pieces laid so far, so use it only after true. An empty recipe fails
// in Close, for want of a finish or an exit.
bool LayOut(const Recipe& recipe, bool shortcut, const FlightModel& flight, const FinishShape& finishShape, TrackLayout& out,
            std::string& error) {
    Paver paver(shortcut, flight, finishShape, out, error);
    for (const Piece& piece : recipe.pieces)
        if (!paver.Lay(piece)) return false;
    return paver.Close();
}

}  // namespace stagegen
