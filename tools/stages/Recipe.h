#pragma once

#include <string>
#include <vector>

namespace stagegen {

/// A lane of the road, seen from behind the car: left, centre, right.
enum class Lane { Left, Centre, Right };

/// Sideways centre of a lane in units (the road is 20 wide, the cars keep within 7 of the middle).
float LaneX(Lane lane);

struct CoinRun {
    enum class Shape { Line, Arc } shape = Shape::Line;
    Lane lane = Lane::Centre;
    int count = 0;
};

/// One line of a recipe: a stretch of road and what stands on it.
struct Piece {
    enum class Kind { Slope, Ramp, Gap, Land, Exit, Finish } kind = Kind::Slope;
    float length = 0.0f;  ///< along the road, units
    float height = 0.0f;  ///< drop of a slope, gap or landing; rise of a ramp
    /// Landing zones per lane (left, centre, right): 'I' speeds up, 'D' slows down, '.' none.
    std::string zones = "...";
    bool turned = false;  ///< built turned round (the road roles of its zones swap on load)
    std::vector<CoinRun> coins;
    std::vector<Lane> boosts;
    std::vector<Lane> redPortals;
    bool hasPortal = false;
    Lane portalLane = Lane::Centre;
    int line = 0;  ///< recipe line, for messages
};

/// What a recipe file says: the stage's pieces in order and its few settings.
struct Recipe {
    std::string name;        ///< the file's name without its extension ("Stage17")
    std::string theme;       ///< "Desert", "Beach", "Jungle", "Snow", "Mountain"
    float rivalMin = 25.0f;  ///< rival cruising speeds, units per second
    float rivalMax = 40.0f;
    int decorCars = 0;
    int displays = 0;
    std::vector<Piece> pieces;
};

/// Reads a recipe. On a mistake returns false with `error` naming the line.
///
///     # comment
///     theme Beach
///     rivals 26 34
///     decor cars 2 displays 1
///     slope 100 6 coins line C 8 boost L
///     ramp 14 3 coins arc C 6
///     gap 26 4
///     land 80 6 zones I.D turned
///     slope 60 4 portal R red C
///     exit
///     finish
bool ParseRecipe(const std::string& text, Recipe& out, std::string& error);

}  // namespace stagegen
