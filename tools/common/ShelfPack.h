#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace atlaspack {

/// Where shelf packing put one sprite: its corner in atlas pixels (row 0 is the first row written).
struct Place {
    int x = 0;
    int y = 0;
};

struct Packing {
    std::vector<Place> places;  ///< one per sprite, in the order given
    int firstMisfit = -1;       ///< index of the first sprite that does not fit, or -1
};

/// Shelf packing into a square atlas `size` pixels across, `pad` pixels around every sprite
/// against bleeding: sprites go left to right, a new shelf starts above the tallest of the row.
/// `sizes` holds (width, height) per sprite.
inline Packing ShelfPack(const std::vector<std::pair<int, int>>& sizes, int size, int pad) {
    Packing packing;
    int x = pad, y = pad, shelf = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto [width, height] = sizes[i];
        if (x + width + pad > size) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        if (y + height + pad > size) {
            packing.firstMisfit = static_cast<int>(i);
            return packing;
        }
        packing.places.push_back({x, y});
        x += width + pad;
        shelf = std::max(shelf, height);
    }
    return packing;
}

}  // namespace atlaspack
