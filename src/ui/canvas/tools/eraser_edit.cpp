#include "ui/canvas/tools/eraser_edit.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace folionix::ui::comments {

std::optional<engine::EditOp> eraser_edit(std::span<const annot::Comment> comments,
                                          std::uint64_t page, double screen_per_point,
                                          bool hit_testing_off, std::span<const geom::Point> stroke) {
    if (comments.empty() || hit_testing_off) return std::nullopt;
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    for (const geom::Point& p : stroke) {
        if (!std::isnan(p.x)) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        if (!std::isnan(p.y)) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double scale = std::isfinite(screen_per_point) && screen_per_point > 0 ? screen_per_point
                                                                                : 1.0;
    const double half = std::max(eraser_screen_half_width / scale, 1.0);
    x0 -= half, y0 -= half, x1 += half, y1 += half;
    std::vector<std::uint64_t> reached;
    for (const annot::Comment& c : comments) {
        if (c.page != page || c.in_reply_to || c.subtype != "Ink" || c.locked) continue;
        if (x1 >= c.rect[0] && x0 <= c.rect[2] && y1 >= c.rect[1] && y0 <= c.rect[3])
            reached.push_back(c.index);
    }
    if (reached.empty()) return std::nullopt;
    std::sort(reached.begin(), reached.end(), std::greater<>());
    std::vector<engine::Point> path;
    for (const geom::Point& p : stroke) path.push_back({p.x, p.y});
    engine::EditOp::Batch batch{.name = "Erase", .operations = {}};
    for (const std::uint64_t index : reached)
        batch.operations.push_back(engine::EditOp{engine::EditOp::EraseInk{path, {page, index}, half}});
    return engine::EditOp{std::move(batch)};
}

}  // namespace folionix::ui::comments
