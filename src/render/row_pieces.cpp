#include "render/row_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace folionix::render {

namespace {

// Lines looked at on each side of a piece for its row's neighbours: rows of one table lie close.
constexpr std::size_t kWindow = 32;
// A cell gap is at most this many line heights wide.
constexpr float kMaxGap = 6;
// Narrower than this many line heights is a word space, which joins lines already.
constexpr float kMinGap = 1.2f;

struct Extent {
    float x0 = 0;
    float x1 = 0;
    float y0 = 0;
    float y1 = 0;
    float height = 0;
    float centre() const { return (y0 + y1) / 2; }
};

Extent extent_of(const LineExtent& line) {
    Extent e{line.boxes.front().x0, line.boxes.front().x1, line.boxes.front().y0,
             line.boxes.front().y1, line.height};
    for (const Box& b : line.boxes) {
        e.x0 = std::min(e.x0, b.x0);
        e.x1 = std::max(e.x1, b.x1);
        e.y0 = std::min(e.y0, b.y0);
        e.y1 = std::max(e.y1, b.y1);
    }
    return e;
}

bool alike(float a, float b) {
    return std::fabs(a / b - 1) < 0.35f;
}

// Whether the line has glyphs on both sides of [from, to] with an empty strip of at least
// `width` between them that overlaps it by half of `width`.
bool drawn_across(const LineExtent& line, float from, float to, float width) {
    float reach = line.boxes.front().x1;
    for (std::size_t i = 1; i < line.boxes.size(); ++i) {
        const Box& b = line.boxes[i];
        const float overlap = std::min(b.x0, to) - std::max(reach, from);
        if (b.x0 - reach >= width && overlap >= 0.5f * width && reach < to && b.x0 > from) {
            return true;
        }
        reach = std::max(reach, b.x1);
    }
    return false;
}

std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

}  // namespace

std::vector<std::size_t> row_piece_roots(const std::vector<LineExtent>& lines) {
    std::vector<std::size_t> parent(lines.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    std::vector<std::optional<Extent>> extents(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].boxes.empty() && lines[i].height > 0) {
            extents[i] = extent_of(lines[i]);
        }
    }
    for (std::size_t a = 0; a < lines.size(); ++a) {
        if (!extents[a]) {
            continue;
        }
        const Extent& left = *extents[a];
        // The nearest piece to the right at the same height, among the lines of about the same
        // top (the lines come sorted by it).
        std::optional<std::size_t> right;
        const auto consider = [&](std::size_t b) {
            if (!extents[b]) {
                return;
            }
            const Extent& e = *extents[b];
            const float low = std::min(left.height, e.height);
            if (std::fabs(e.centre() - left.centre()) < 0.3f * low &&
                alike(left.height, e.height) && e.x0 >= left.x1 &&
                (!right || e.x0 < extents[*right]->x0)) {
                right = b;
            }
        };
        const float reach = left.y1 - left.y0;
        for (std::size_t b = a;
             b-- > 0 && a - b <= kWindow && (!extents[b] || extents[b]->y0 >= left.y0 - reach);) {
            consider(b);
        }
        for (std::size_t b = a + 1; b < lines.size() && b - a <= kWindow &&
                                    (!extents[b] || extents[b]->y0 <= left.y0 + reach);
             ++b) {
            consider(b);
        }
        if (!right) {
            continue;
        }
        const Extent& next = *extents[*right];
        const float height = std::min(left.height, next.height);
        const float gap = next.x0 - left.x1;
        if (gap < kMinGap * height || gap >= kMaxGap * height) {
            continue;
        }
        // A row of the same size next to this one, drawn as one line across the same gap.
        const std::size_t from = a > kWindow ? a - kWindow : 0;
        const std::size_t to = std::min(lines.size(), a + kWindow + 1);
        bool crossed = false;
        for (std::size_t n = from; n < to && !crossed; ++n) {
            if (n == a || n == *right || !extents[n]) {
                continue;
            }
            const Extent& e = *extents[n];
            const float apart = std::fabs(e.centre() - left.centre());
            crossed = alike(e.height, height) && apart >= 0.5f * height &&
                      apart <= 2.5f * std::max(e.height, height) && e.x0 < left.x1 &&
                      e.x1 > next.x0 && drawn_across(lines[n], left.x1, next.x0, kMinGap * height);
        }
        if (crossed) {
            const std::size_t ra = root(parent, a);
            const std::size_t rb = root(parent, *right);
            parent[std::max(ra, rb)] = std::min(ra, rb);
        }
    }
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = root(parent, i);
    }
    return parent;
}

}  // namespace folionix::render
