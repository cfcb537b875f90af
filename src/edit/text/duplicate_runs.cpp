/*
 * Finds the drawing operations that must go along with a paragraph's own when it is rewritten, and
 * stops the edit if one of them clips artwork. Each page run is tested against each target by
 * words, box overlap, direction, size and baseline, cheap tests first. The caller adds the
 * targets' own operations to the set before the clip check.
 */
#include "edit/text/duplicate_runs.hpp"

#include <cmath>

#include "base/white_space.hpp"

namespace folionix::edit {
namespace {

struct Unit {
    double x = 1;
    double y = 0;
};

// Maps the text's x axis through both matrices; translation is left out, since only direction
// matters.
std::pair<double, double> run_direction(const TextRun& r) {
    const geom::Matrix& tm = r.text_matrix;
    const geom::Matrix& ctm = r.ctm;
    return {tm.a * ctm.a + tm.b * ctm.c, tm.a * ctm.b + tm.b * ctm.d};
}

Unit unit_direction(const TextRun& r) {
    const auto [x, y] = run_direction(r);
    const double length = std::hypot(x, y);
    if (std::isfinite(length) && length > 1e-9)
        return {x / length, y / length};
    // A collapsed or non-finite direction counts as horizontal, which avoids dividing by zero.
    return {};
}

double area(const Box& b) {
    const double a = (b[2] - b[0]) * (b[3] - b[1]);
    return a > 0 ? a : 0;
}

bool duplicates(const TextRun& r, const TextRun& t) {
    const bool r_invisible = r.state.render_mode == 3;
    const bool t_invisible = t.state.render_mode == 3;
    // Differing words rule a pair out only when both runs are visible or both invisible.
    if (base::trim_white_space(r.text) != base::trim_white_space(t.text) &&
        r_invisible == t_invisible)
        return false;
    const double a = std::min(area(r.bounds), area(t.bounds));
    if (!(a > 0))
        return false;
    const double w =
        std::max(std::min(r.bounds[2], t.bounds[2]) - std::max(r.bounds[0], t.bounds[0]), 0.0);
    const double h =
        std::max(std::min(r.bounds[3], t.bounds[3]) - std::max(r.bounds[1], t.bounds[1]), 0.0);
    // Measured against the smaller box, so a short run lying wholly inside a long one scores 1.
    if (!(w * h / a > 0.5))
        return false;
    const Unit ur = unit_direction(r);
    const Unit ut = unit_direction(t);
    if (!(std::abs(ur.x - ut.x) < 0.001 && std::abs(ur.y - ut.y) < 0.001))
        return false;
    const double lo = std::min(r.font_size, t.font_size);
    const double hi = std::max(r.font_size, t.font_size);
    // Sizes 10 and 9 pass, 10 and 7 don't.
    if (!(lo >= 0.8 * hi))
        return false;
    const auto [dx, dy] = run_direction(t);
    const double angle = std::atan2(dy, dx);
    const double sin = std::isfinite(angle) ? std::sin(angle) : 0;
    const double cos = std::isfinite(angle) ? std::cos(angle) : 1;
    // Distance between the baselines, measured across t's direction; a shift along the line
    // doesn't count. At size 10 it must stay below 3.
    const double d = (r.origin[1] - t.origin[1]) * cos - (r.origin[0] - t.origin[0]) * sin;
    return std::isfinite(d) && std::abs(d) < 0.3 * std::max(lo, 1.0);
}

}  // namespace

OperationSet duplicate_run_operations(const std::vector<TextRun>& runs,
                                      const std::vector<const TextRun*>& targets) {
    OperationSet out;
    for (const TextRun& r : runs) {
        for (const TextRun* t : targets) {
            if (duplicates(r, *t)) {
                out.insert(r.operations.begin(), r.operations.end());
                break;
            }
        }
    }
    return out;
}

Result<void> check_clip_text(const std::vector<TextRun>& runs, const OperationSet& removed) {
    if (removed.empty())
        return {};
    for (const TextRun& r : runs) {
        if (!r.clip_text)
            continue;
        for (const std::size_t op : r.operations) {
            // One shared operation is enough to refuse the whole edit.
            if (removed.contains(op))
                return std::unexpected(Error::message(
                    "text used as a clipping path cannot be edited: its glyphs mask the artwork "
                    "behind them"));
        }
    }
    return {};
}

}  // namespace folionix::edit
