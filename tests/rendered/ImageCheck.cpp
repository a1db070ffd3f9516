// Checks a screenshot against a list of expectations, one a line:
//   distinct N                         at least N different colours (not blank)
//   pixel X Y R G B TOL  [label]       the pixel at X, Y (from the top-left) within TOL per channel
//   any X0 Y0 X1 Y1 R G B TOL [label]  some pixel of the box has that colour (text, small sprites)
//   size W H                           the picture's size
// Usage: image_check FILE.png EXPECTATIONS   or   image_check FILE.png --print X Y
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Pixels come as 3 bytes each (red, green, blue), top row first with no padding between rows. The
// struct only points at the buffer and does not free it; main releases it with stbi_image_free.
struct Image {
    int width = 0, height = 0;
    unsigned char* data = nullptr;
    // Does no bounds check, so callers test or clamp x and y first. In a picture 90 wide, pixel 2,
    // 1 starts at byte (1 * 90 + 2) * 3 = 276.
    const unsigned char* At(int x, int y) const { return data + (static_cast<size_t>(y) * width + x) * 3; }
};

// The limit is inclusive and applies to each channel alone: 250 against 255 passes with a
// tolerance of 5 and fails with 4. The bytes widen to int before the subtraction, so a negative
// difference is kept for abs.
bool Near(const unsigned char* p, int r, int g, int b, int tol) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: image_check FILE.png EXPECTATIONS | --print X Y\n");
        return 2;
    }
    Image img;
    int channels = 0;
    // The final 3 makes stb convert whatever the file holds to RGB, which At relies on; channels
    // only receives the file's own count.
    img.data = stbi_load(argv[1], &img.width, &img.height, &channels, 3);
    if (!img.data) {
        std::fprintf(stderr, "image_check: cannot read %s\n", argv[1]);
        return 1;
    }
    // With any other number of arguments, "--print" is taken as the name of an expectations file.
    if (std::string(argv[2]) == "--print" && argc == 5) {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 1;
        const unsigned char* p = img.At(x, y);
        std::printf("%d %d %d\n", p[0], p[1], p[2]);
        return 0;
    }
    std::ifstream list(argv[2]);
    if (!list) {
        std::fprintf(stderr, "image_check: cannot read %s\n", argv[2]);
        return 1;
    }
    int failures = 0, checks = 0;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream in(line);
        std::string kind;
        // Blank lines and # lines are passed over before the count, so they are neither met nor
        // failed.
        if (!(in >> kind) || kind[0] == '#') continue;
        ++checks;
        std::string label;
        if (kind == "size") {
            int w = 0, h = 0;
            in >> w >> h;
            if (w != img.width || h != img.height) {
                std::printf("FAIL size: %dx%d, expected %dx%d\n", img.width, img.height, w, h);
                ++failures;
            }
        } else if (kind == "distinct") {
            size_t n = 0;
            in >> n;
            std::set<int> colours;
            // Samples every second column of every second row. This can only undercount the
            // colours, so a pass still proves at least n.
            for (int y = 0; y < img.height; y += 2)
                for (int x = 0; x < img.width; x += 2) {
                    const unsigned char* p = img.At(x, y);
                    // Packs a colour into one int so the set drops repeats: 255, 128, 0 becomes
                    // 0xFF8000.
                    colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
                }
            if (colours.size() < n) {
                std::printf("FAIL distinct: %zu colours, expected at least %zu (blank picture?)\n", colours.size(), n);
                ++failures;
            }
        } else if (kind == "pixel") {
            int x, y, r, g, b, tol;
            in >> x >> y >> r >> g >> b >> tol;
            // The label keeps its leading space, which is why the messages print "FAIL%s" without
            // one.
            std::getline(in, label);
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) {
                std::printf("FAIL%s: %d,%d is outside the picture\n", label.c_str(), x, y);
                ++failures;
                continue;
            }
            const unsigned char* p = img.At(x, y);
            if (!Near(p, r, g, b, tol)) {
                std::printf("FAIL%s: pixel %d,%d is %d %d %d, expected %d %d %d +-%d\n", label.c_str(), x, y, p[0], p[1],
                            p[2], r, g, b, tol);
                ++failures;
            }
        } else if (kind == "any") {
            int x0, y0, x1, y1, r, g, b, tol;
            in >> x0 >> y0 >> x1 >> y1 >> r >> g >> b >> tol;
            std::getline(in, label);
            bool found = false;
            // Both corners belong to the box, and it is clipped to the picture: with a width of
            // 90, an x1 of 200 becomes 89. A box wholly outside runs no iterations and so fails.
            for (int y = std::max(y0, 0); y <= std::min(y1, img.height - 1) && !found; ++y)
                for (int x = std::max(x0, 0); x <= std::min(x1, img.width - 1) && !found; ++x)
                    found = Near(img.At(x, y), r, g, b, tol);
            if (!found) {
                std::printf("FAIL%s: no pixel of %d %d %d +-%d in %d,%d..%d,%d\n", label.c_str(), r, g, b, tol, x0, y0, x1,
                            y1);
                ++failures;
            }
        } else {
            // An unknown word counts as a failure, so a misspelt expectation cannot pass
            // unnoticed.
            std::printf("FAIL: unknown expectation '%s'\n", kind.c_str());
            ++failures;
        }
    }
    stbi_image_free(img.data);
    std::printf("image_check %s: %d of %d expectations met\n", argv[1], checks - failures, checks);
    // A list with no expectations exits with 1, since it has proved nothing.
    return failures == 0 && checks > 0 ? 0 : 1;
}
