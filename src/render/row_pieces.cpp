#include "render/row_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "render/float_order.hpp"

namespace folionix::render {

namespace {

// Lines looked at on each side of a piece for its row's neighbours: rows of one table lie close.
constexpr std::size_t kWindow = 32;
// A cell gap is at most this many line heights wide: a short label before a table's figures
// stands up to about nine away from them.
constexpr float kMaxGap = 10;
// A row drawn across a gap joins the pieces of rows this many line heights above or below it:
// rows of one table lie close, parted at most by an empty row.
constexpr float kRowReach = 4;
// Passes that join rows outwards from those drawn whole.
constexpr std::size_t kPasses = 32;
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

// Whether two pieces at one height are the parts of one line of a code listing (an instruction
// and its comment, set apart by tabs): both on one fixed-pitch character grid.
bool on_one_grid(const LineExtent& left, const LineExtent& right) {
    LineExtent both = left;
    both.boxes.insert(both.boxes.end(), right.boxes.begin(), right.boxes.end());
    return grid_pitch(both) > 0;
}

std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// The boxes of each group of joined lines, sorted by left edge, at its root's index: a row
// joined in one pass is drawn across its gaps for its neighbours in the next.
std::vector<LineExtent> grouped(const std::vector<LineExtent>& lines,
                                std::vector<std::size_t>& parent) {
    std::vector<LineExtent> groups(lines.size());
    bool joined = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t r = root(parent, i);
        joined = joined || r != i;
        groups[r].boxes.insert(groups[r].boxes.end(), lines[i].boxes.begin(), lines[i].boxes.end());
        groups[r].height = std::max(groups[r].height, lines[i].height);
    }
    if (!joined) {
        return groups;
    }
    for (LineExtent& group : groups) {
        std::sort(group.boxes.begin(), group.boxes.end(),
                  [](const Box& a, const Box& b) { return total_less(a.x0, b.x0); });
    }
    return groups;
}

// The nearest piece to the right of line `a` at its height, among the lines of about the same
// top (the lines come sorted by it).
std::optional<std::size_t> nearest_right(const std::vector<std::optional<Extent>>& extents,
                                         std::size_t a) {
    const Extent& left = *extents[a];
    std::optional<std::size_t> right;
    const auto consider = [&](std::size_t b) {
        if (!extents[b]) {
            return;
        }
        const Extent& e = *extents[b];
        const float low = std::min(left.height, e.height);
        if (std::fabs(e.centre() - left.centre()) < 0.3f * low && alike(left.height, e.height) &&
            e.x0 >= left.x1 && (!right || e.x0 < extents[*right]->x0)) {
            right = b;
        }
    };
    const float reach = left.y1 - left.y0;
    for (std::size_t b = a;
         b-- > 0 && a - b <= kWindow && (!extents[b] || extents[b]->y0 >= left.y0 - reach);) {
        consider(b);
    }
    for (std::size_t b = a + 1;
         b < extents.size() && b - a <= kWindow && (!extents[b] || extents[b]->y0 <= left.y0 + reach);
         ++b) {
        consider(b);
    }
    return right;
}

// Whether the line, or group of joined lines, is a table row of at least three cells: parted
// by at least two gaps wider than `width`.
bool cells_row(const LineExtent& line, float width) {
    if (line.boxes.empty()) {
        return false;
    }
    std::size_t gaps = 0;
    float reach = line.boxes.front().x1;
    for (const Box& b : line.boxes) {
        gaps += b.x0 - reach >= width ? 1 : 0;
        reach = std::max(reach, b.x1);
    }
    return gaps >= 2;
}

// One pass over the lines: joins each piece to the nearest piece to its right at its height
// where a row near it is drawn across the gap between them. Returns whether any joined.
bool join_pass(const std::vector<LineExtent>& lines,
               const std::vector<std::optional<Extent>>& extents,
               std::vector<std::size_t>& parent) {
    const std::vector<LineExtent> groups = grouped(lines, parent);
    std::vector<std::optional<Extent>> group_extents(lines.size());
    std::vector<std::optional<std::size_t>> rights(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!groups[i].boxes.empty() && groups[i].height > 0) {
            group_extents[i] = extent_of(groups[i]);
        }
        if (extents[i]) {
            rights[i] = nearest_right(extents, i);
        }
    }
    // A label alone on its line before a row of a table's figures drawn apart from it: short
    // beside the row (a text column beside a table in the next column is as wide as the
    // table) and with no cell gap of its own.
    const auto labels_row = [&](std::size_t n) {
        if (!extents[n] || !rights[n]) {
            return false;
        }
        const std::size_t g = root(parent, *rights[n]);
        const float height = std::min(extents[n]->height, extents[*rights[n]]->height);
        return group_extents[g] && !cells_row(lines[n], kMinGap * height) &&
               cells_row(groups[g], kMinGap * height) &&
               extents[n]->x1 - extents[n]->x0 < 0.5f * (group_extents[g]->x1 - group_extents[g]->x0);
    };
    bool any = false;
    for (std::size_t a = 0; a < lines.size(); ++a) {
        if (!extents[a]) {
            continue;
        }
        const Extent& left = *extents[a];
        const std::optional<std::size_t> right = rights[a];
        if (!right || root(parent, a) == root(parent, *right)) {
            continue;
        }
        const Extent& next = *extents[*right];
        const float height = std::min(left.height, next.height);
        const float gap = next.x0 - left.x1;
        if (gap < kMinGap * height || gap >= kMaxGap * height) {
            continue;
        }
        // A row of the same size near this one, drawn (or joined) as one line across the same
        // gap, or a line of code and its comment.
        const std::size_t own = root(parent, a);
        const std::size_t theirs = root(parent, *right);
        const std::size_t from = a > kWindow ? a - kWindow : 0;
        const std::size_t to = std::min(lines.size(), a + kWindow + 1);
        bool crossed = on_one_grid(lines[a], lines[*right]);
        // A table whose labels were drawn as a column of their own and its figures row by row
        // (or the other way round): at least two more labels like it, starting at its x, in the
        // rows just above and below, each before such a row.
        if (!crossed && labels_row(a)) {
            std::size_t alike_rows = 0;
            for (std::size_t n = from; n < to && alike_rows < 2; ++n) {
                const float apart = extents[n] ? std::fabs(extents[n]->centre() - left.centre()) : 0;
                alike_rows += n != a && apart >= 0.5f * height &&
                                      apart <= kRowReach * height &&
                                      std::fabs(extents[n]->x0 - left.x0) <= 0.5f * height &&
                                      alike(extents[n]->height, left.height) && labels_row(n)
                                  ? 1
                                  : 0;
            }
            crossed = alike_rows >= 2;
        }
        for (std::size_t n = from; n < to && !crossed; ++n) {
            const std::size_t g = root(parent, n);
            if (g == own || g == theirs || !group_extents[g] || !extents[n]) {
                continue;
            }
            const Extent& e = *group_extents[g];
            const float apart = std::fabs(extents[n]->centre() - left.centre());
            crossed = alike(e.height, height) && apart >= 0.5f * height &&
                      apart <= kRowReach * std::max(e.height, height) && e.x0 < left.x1 &&
                      e.x1 > next.x0 && drawn_across(groups[g], left.x1, next.x0, kMinGap * height);
        }
        if (crossed) {
            parent[std::max(own, theirs)] = std::min(own, theirs);
            any = true;
        }
    }
    return any;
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
    // A table drawn cell by cell with one row drawn whole joins from that row outwards, a row
    // or two further each pass.
    for (std::size_t pass = 0; pass < kPasses && join_pass(lines, extents, parent); ++pass) {
    }
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = root(parent, i);
    }
    return parent;
}

}  // namespace folionix::render
