#include "render/block_cuts.hpp"

#include <algorithm>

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
