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

/// A sheet sized to what it holds: its width and height, and each sprite's corner.
struct Sheet {
    std::vector<Place> places;  ///< one per sprite, in the order given
    int width = 0;
    int height = 0;
    int firstMisfit = -1;  ///< index of a sprite that fits no sheet up to `maxSize`, or -1
};

/// Shelf packing, tallest sprites first, into the smallest sheet of at most `maxSize` on a
/// side: widths `maxSize`, half of it, a quarter... as long as the widest sprite fits, each
/// only as tall as its shelves (rounded up to 4 rows). The picture's pixels cost memory for
/// as long as it is shown, so a sheet a fifth full is a waste of four fifths.
inline Sheet TightShelfPack(const std::vector<std::pair<int, int>>& sizes, int maxSize, int pad) {
    std::vector<size_t> order(sizes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int widest = 0;
    Sheet best;  // nothing fits while the widest sprite is wider than the largest sheet
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].first > widest) {
            widest = sizes[i].first;
            best.firstMisfit = static_cast<int>(i);
        }
    }
    long bestArea = -1;
    for (int width = maxSize; width >= widest + 2 * pad && width > 0; width /= 2) {
        Sheet sheet;
        sheet.width = width;
        sheet.places.resize(sizes.size());
        int x = pad, y = pad, shelf = 0;
        bool fits = true;
        for (size_t i : order) {
            const auto [w, h] = sizes[i];
            if (x + w + pad > width) {
                x = pad;
                y += shelf + pad;
                shelf = 0;
            }
            if (y + h + pad > maxSize) {
                sheet.firstMisfit = static_cast<int>(i);
                fits = false;
                break;
            }
            sheet.places[i] = {x, y};
            x += w + pad;
            shelf = std::max(shelf, h);
        }
        if (!fits) {
            if (bestArea < 0) best = sheet;
            continue;
        }
        sheet.height = std::min(maxSize, (y + shelf + pad + 3) / 4 * 4);
        const long area = static_cast<long>(sheet.width) * sheet.height;
        if (bestArea < 0 || area < bestArea) {
            best = sheet;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace atlaspack
