#include "render/block_cuts.hpp"

#include <algorithm>
#include <limits>

#include "render/float_order.hpp"

namespace folionix::render {

namespace {

// Regions past this depth are left to the leaf order: the cuts of a real page end far sooner.
constexpr int max_depth = 64;

struct Gap {
    float at = 0;     // where the widest gap starts
    float width = 0;  // 0 when the items cover the whole extent
};

template <typename Low, typename High>
Gap widest_gap(const std::vector<Box>& boxes, std::vector<std::size_t> items, Low low, High high) {
    std::sort(items.begin(), items.end(), [&](std::size_t a, std::size_t b) {
        return total_less(low(boxes[a]), low(boxes[b]));
    });
    Gap best;
    float reach = high(boxes[items.front()]);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const float gap = low(boxes[items[i]]) - reach;
        if (gap > best.width) {
            best = Gap{reach, gap};
        }
        reach = std::max(reach, high(boxes[items[i]]));
    }
    return best;
}

// A page's gutter that only a few items cross (a page number, a footer or a title across both
// columns) still parts its columns: the page is cut across only at the rows those items sit in,
// above or below the columns. An empty band that lies within one column, such as beside a
// figure of that column where the other column has ended, is no cut then. Returns the slices,
// top first, or nothing when no such gutter or no such row parts the region.
std::vector<std::vector<std::size_t>> slices_at_crossings(const std::vector<Box>& boxes,
                                                          const std::vector<std::size_t>& items,
                                                          float gutter) {
    // A few crossings among many items: below this count a region has no columns to keep.
    const std::size_t allowed = items.size() / 8;
    if (allowed == 0) {
        return {};
    }
    std::vector<float> edges;
    edges.reserve(2 * items.size());
    for (std::size_t i : items) {
        // A narrowest strip starts where an item ends or ends where one starts.
        edges.push_back(boxes[i].x1);
        edges.push_back(boxes[i].x0 - gutter);
    }
    std::sort(edges.begin(), edges.end(), total_less);
    std::size_t best = allowed + 1;
    float best_at = 0;
    for (const float at : edges) {
        const float end = at + gutter;
        std::size_t crossing = 0;
        bool left = false;
        bool right = false;
        for (std::size_t i : items) {
            if (boxes[i].x1 <= at) {
                left = true;
            } else if (boxes[i].x0 >= end) {
                right = true;
            } else {
                ++crossing;
            }
        }
        if (left && right && crossing < best) {
            best = crossing;
            best_at = at;
        }
    }
    if (best > allowed) {
        return {};
    }
    const float at = best_at;
    const float end = at + gutter;
    const auto crosses = [&](std::size_t i) { return boxes[i].x1 > at && boxes[i].x0 < end; };
    std::vector<std::size_t> by_top = items;
    std::sort(by_top.begin(), by_top.end(), [&](std::size_t a, std::size_t b) {
        return total_less(boxes[a].y0, boxes[b].y0);
    });
    // Rows: runs of items whose heights overlap; a row holding a crossing item is a slice of
    // its own, the rows between such rows one slice.
    std::vector<std::vector<std::size_t>> slices;
    bool last_crossed = true;
    float reach = 0;
    std::vector<std::size_t> row;
    bool row_crossed = false;
    const auto close_row = [&] {
        if (row.empty()) {
            return;
        }
        if (slices.empty() || row_crossed || last_crossed) {
            slices.emplace_back();
        }
        slices.back().insert(slices.back().end(), row.begin(), row.end());
        last_crossed = row_crossed;
        row.clear();
        row_crossed = false;
    };
    for (std::size_t i : by_top) {
        if (!row.empty() && boxes[i].y0 >= reach) {
            close_row();
        }
        reach = row.empty() ? boxes[i].y1 : std::max(reach, boxes[i].y1);
        row.push_back(i);
        row_crossed = row_crossed || crosses(i);
    }
    close_row();
    // Only rows above or below the columns part them off: crossings amid them are more likely
    // the lines of one column's figure or table than text across the page.
    std::size_t columns = slices.size();
    for (std::size_t s = 0; s < slices.size(); ++s) {
        if (!std::ranges::any_of(slices[s], crosses)) {
            if (columns != slices.size()) {
                return {};
            }
            columns = s;
        }
    }
    if (slices.size() < 2 || columns == slices.size()) {
        return {};
    }
    // Columns of text are alike in width: a narrow strip beside a wide one is a table's column,
    // a figure's labels or a part of a diagram.
    constexpr float far = std::numeric_limits<float>::max();
    Box left{far, far, -far, -far};
    Box right = left;
    for (std::size_t i : slices[columns]) {
        Box& side = boxes[i].x1 <= at ? left : right;
        side = Box{std::min(side.x0, boxes[i].x0), std::min(side.y0, boxes[i].y0),
                   std::max(side.x1, boxes[i].x1), std::max(side.y1, boxes[i].y1)};
    }
    const float narrow = std::min(left.x1 - left.x0, right.x1 - right.x0);
    const float wide = std::max(left.x1 - left.x0, right.x1 - right.x0);
    if (!(narrow >= 0.8f * wide)) {
        return {};
    }
    return slices;
}

void order_region(const std::vector<Box>& boxes, std::vector<std::size_t> items, float gutter,
                  int depth,
                  const std::function<std::vector<std::size_t>(std::vector<std::size_t>)>& leaf,
                  std::vector<std::size_t>& out) {
    const auto finish = [&](std::vector<std::size_t> region) {
        for (std::size_t i : leaf(std::move(region))) {
            out.push_back(i);
        }
    };
    if (items.size() < 2 || depth > max_depth) {
        finish(std::move(items));
        return;
    }
    std::vector<std::size_t> first;
    std::vector<std::size_t> second;
    const Gap across = widest_gap(
        boxes, items, [](const Box& b) { return b.x0; }, [](const Box& b) { return b.x1; });
    if (across.width >= gutter) {
        const float cut = across.at + across.width / 2;
        for (std::size_t i : items) {
            (boxes[i].x1 <= cut ? first : second).push_back(i);
        }
    } else if (auto slices = depth == 0 ? slices_at_crossings(boxes, items, gutter)
                                        : std::vector<std::vector<std::size_t>>{};
               !slices.empty()) {
        for (std::vector<std::size_t>& slice : slices) {
            order_region(boxes, std::move(slice), gutter, depth + 1, leaf, out);
        }
        return;
    } else {
        const Gap down = widest_gap(
            boxes, items, [](const Box& b) { return b.y0; }, [](const Box& b) { return b.y1; });
        if (down.width <= 0) {
            finish(std::move(items));
            return;
        }
        const float cut = down.at + down.width / 2;
        for (std::size_t i : items) {
            (boxes[i].y1 <= cut ? first : second).push_back(i);
        }
    }
    if (first.empty() || second.empty()) {
        finish(std::move(items));
        return;
    }
    order_region(boxes, std::move(first), gutter, depth + 1, leaf, out);
    order_region(boxes, std::move(second), gutter, depth + 1, leaf, out);
}

}  // namespace

std::vector<std::size_t> order_by_cuts(
    const std::vector<Box>& boxes, float gutter,
    const std::function<std::vector<std::size_t>(std::vector<std::size_t>)>& leaf) {
    std::vector<std::size_t> items(boxes.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = i;
    }
    std::vector<std::size_t> out;
    out.reserve(items.size());
    if (!items.empty()) {
        order_region(boxes, std::move(items), gutter, 0, leaf, out);
    }
    return out;
}

}  // namespace folionix::render
