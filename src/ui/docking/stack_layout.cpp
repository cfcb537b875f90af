#include "ui/docking/stack_layout.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::docking {

float stack_weight(const model::StackEntry& entry, float min_panel_size) {
    const float stored = entry.height.value_or(min_panel_size);
    return std::isfinite(stored) ? std::max(stored, 1.0f) : 1.0f;
}

StackBoxes stack_boxes(const model::Stack& stack, const model::Box& box, float header_height,
                       float min_panel_size) {
    StackBoxes out;
    const float n = static_cast<float>(stack.entries.size());
    const float height = std::max(0.0f, box.height());
    out.room = std::max(0.0f, height - std::min(n * header_height, height));
    const float header = std::min(header_height, height / std::max(n, 1.0f));
    for (const auto& e : stack.entries) {
        if (e.open) out.total_weight += stack_weight(e, min_panel_size);
    }
    float y = box.min_y;
    for (const auto& e : stack.entries) {
        const float body = e.open && out.total_weight > 0
                               ? stack_weight(e, min_panel_size) * out.room / out.total_weight
                               : 0.0f;
        const float body_bottom = std::min(y + header + body, box.max_y);
        StackEntryBoxes boxes;
        boxes.header = {box.min_x, y, box.max_x, std::min(y + header, body_bottom)};
        boxes.body = {box.min_x, boxes.header.max_y, box.max_x, body_bottom};
        if (out.room > 0 && e.open) {
            boxes.band = model::Box{box.min_x, std::max(box.min_y, body_bottom - 1), box.max_x,
                                    std::min(body_bottom + 1, box.max_y)};
        }
        out.entries.push_back(boxes);
        y = body_bottom;
    }
    return out;
}

ExtentRange extent_range(float room, float first_min, float first_max, float second_min,
                         float second_max) {
    const float v = std::max(room, 0.0f);
    float scale = 1;
    if (v < first_min + second_min) scale = v / std::max(first_min + second_min, 1.0f);
    const float floor = std::min(first_min * scale, v);
    const float bound = std::min(v, std::max(v - second_min * scale, floor));
    const float low = std::max(v - second_max, floor);
    const float high = std::min(bound, first_max);
    if (low <= high) return {low, high};
    return {floor, bound};
}

ExtentRange pair_range(const StackPair& pair, float pixels_per_weight, float min_panel_size) {
    const float a = std::max(pair.entry_weight, 1.0f);
    const float b = std::max(pair.partner_weight, 1.0f);
    const float m1 = std::max(pair.entry_min, min_panel_size);
    const float m2 = std::max(pair.partner_min, min_panel_size);
    const float p = pixels_per_weight * (a + b);
    // The pair's own room plays the split's room; the maximums are at least the minimums.
    return extent_range(p, m1, std::max(pair.entry_max, m1), m2, std::max(pair.partner_max, m2));
}

std::optional<PairWeights> resized_pair(const StackPair& pair, float pixels_per_weight,
                                        float min_panel_size, float change) {
    if (!(pixels_per_weight > 0) || change == 0 || !std::isfinite(change)) return std::nullopt;
    const double a = std::max(pair.entry_weight, 1.0f);
    const double b = std::max(pair.partner_weight, 1.0f);
    const double w = a + b;
    const double current = pixels_per_weight * a;
    const ExtentRange range = pair_range(pair, pixels_per_weight, min_panel_size);
    const double wanted = std::clamp(current + change, double(range.low), double(range.high));
    const double x = std::clamp(a + (wanted - current) / pixels_per_weight,
                                std::max(w - kMaxStackWeight, 1.0), std::min(w - 1, kMaxStackWeight));
    return PairWeights{x, w - x};
}

}  // namespace folionix::ui::docking
