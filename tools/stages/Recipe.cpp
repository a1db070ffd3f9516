/*
 * Turns the text of a recipe into settings and an ordered list of pieces, one line at a time. The
 * first word picks the branch: theme, rivals and decor write straight into the result, while the
 * others fill a Piece that is appended once its whole line has been checked. The first mistake
 * stops the reading, and what earlier lines stored stays in the result. Nothing is cleared at the
 * start, so the caller should pass a fresh Recipe; its name is not set here.
 */
#include "Recipe.h"

#include <sstream>

namespace stagegen {

float LaneX(Lane lane) {
    switch (lane) {
        case Lane::Left: return -5.0f;
        case Lane::Centre: return 0.0f;
        case Lane::Right: return 5.0f;
    }
    // Reached only by a value that is none of the three lanes.
    return 0.0f;
}

namespace {

// Capitals only. On any other word the lane is left as it was.
bool ReadLane(const std::string& word, Lane& lane) {
    if (word == "L") lane = Lane::Left;
    else if (word == "C") lane = Lane::Centre;
    else if (word == "R") lane = Lane::Right;
    else return false;
    return true;
}

bool ReadNumber(std::istringstream& in, float& value) { return bool(in >> value); }

}  // namespace

// Empty text is no mistake: it returns true and adds no pieces.
bool ParseRecipe(const std::string& text, Recipe& out, std::string& error) {
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    bool finished = false;
    // Returns false so that a caller can report and leave in one statement. It holds lineNo by
    // reference and so names the line being read.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word)) continue;
        // Tested ahead of every keyword, so settings are refused after the finish too, while
        // comments and blank lines may follow.
        if (finished) return fail("nothing may follow 'finish'");
        if (word == "theme") {
            if (!(in >> out.theme)) return fail("theme needs a name");
            continue;
        }
        if (word == "rivals") {
            // Equal speeds pass, so 30 30 is fine and 34 26 is refused.
            if (!ReadNumber(in, out.rivalMin) || !ReadNumber(in, out.rivalMax) || out.rivalMin > out.rivalMax)
                return fail("rivals needs the lowest and the highest speed");
            continue;
        }
        if (word == "decor") {
            std::string what;
            int count = 0;
            // Reads name and count pairs until the line ends. A count of 0 is allowed, and a
            // repeated name keeps its last count.
            while (in >> what) {
                if (!(in >> count) || count < 0) return fail("decor " + what + " needs a count");
                if (what == "cars") out.decorCars = count;
                else if (what == "displays") out.displays = count;
                else return fail("unknown decor '" + what + "'");
            }
            continue;
        }
        Piece piece;
        piece.line = lineNo;
        if (word == "slope") piece.kind = Piece::Kind::Slope;
        else if (word == "ramp") piece.kind = Piece::Kind::Ramp;
        else if (word == "gap") piece.kind = Piece::Kind::Gap;
        else if (word == "land") piece.kind = Piece::Kind::Land;
        else if (word == "exit") piece.kind = Piece::Kind::Exit;
        else if (word == "finish") piece.kind = Piece::Kind::Finish;
        else return fail("unknown piece '" + word + "'");

        // An exit or a finish has no size, so its next word is already an option. Only the length
        // must be above 0; the height may be 0 or negative.
        if (piece.kind != Piece::Kind::Exit && piece.kind != Piece::Kind::Finish) {
            if (!ReadNumber(in, piece.length) || !ReadNumber(in, piece.height) || piece.length <= 0.0f)
                return fail(word + " needs a length and a height");
        }
        if (piece.kind == Piece::Kind::Finish) finished = true;
        std::string option;
        // Options may come in any order.
        while (in >> option) {
            std::string a;
            Lane lane{};
            if (option == "turned") {
                piece.turned = true;
            } else if (option == "zones") {
                // I.D speeds up the left lane and slows the right one; ID is refused for having
                // two characters.
                if (!(in >> a) || a.size() != 3 || a.find_first_not_of("ID.") != std::string::npos)
                    return fail("zones needs three of I, D or . (left, centre, right)");
                piece.zones = a;
            } else if (option == "coins") {
                CoinRun run;
                std::string shape;
                if (!(in >> shape) || (shape != "line" && shape != "arc")) return fail("coins needs line or arc");
                run.shape = shape == "arc" ? CoinRun::Shape::Arc : CoinRun::Shape::Line;
                if (!(in >> a) || !ReadLane(a, run.lane) || !(in >> run.count) || run.count <= 0)
                    return fail("coins needs a lane (L, C, R) and a count");
                piece.coins.push_back(run);
            } else if (option == "boost" || option == "red" || option == "portal") {
                // Boosts and red portals add up, but a piece has one portal: a second one replaces
                // the lane of the first.
                if (!(in >> a) || !ReadLane(a, lane)) return fail(option + " needs a lane (L, C, R)");
                if (option == "boost") piece.boosts.push_back(lane);
                else if (option == "red") piece.redPortals.push_back(lane);
                else {
                    piece.hasPortal = true;
                    piece.portalLane = lane;
                }
            } else {
                return fail("unknown option '" + option + "'");
            }
        }
        // Checked after the loop, when all options are known. A slope with zones ... passes,
        // because that equals the default.
        if (piece.kind != Piece::Kind::Land && (piece.zones != "..." || piece.turned))
            return fail("only a landing has zones or is turned");
        out.pieces.push_back(piece);
    }
    return true;
}

}  // namespace stagegen
