#include "engine/office/column_order.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace folionix::engine::office {
namespace {

struct LineBox {
    std::uint32_t line = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Regions past this depth keep their order: the cuts of a real page end far sooner.
constexpr int kMaxDepth = 64;

// The widest gap across the lines' projection onto one axis, as (start, width); width 0 when
// the lines cover it whole.
template <typename Low, typename High>
std::pair<double, double> widest_gap(std::vector<const LineBox*> lines, Low low, High high) {
    std::sort(lines.begin(), lines.end(),
              [&](const LineBox* a, const LineBox* b) { return low(*a) < low(*b); });
    std::pair<double, double> best{0, 0};
    double reach = high(*lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double gap = low(*lines[i]) - reach;
        if (gap > best.second) best = {reach, gap};
        reach = std::max(reach, high(*lines[i]));
    }
    return best;
}

void order_region(std::vector<const LineBox*> lines, double gutter, double parting, int depth,
                  std::vector<std::uint32_t>& out) {
    if (lines.size() < 2 || depth > kMaxDepth) {
        for (const LineBox* l : lines) out.push_back(l->line);
        return;
    }
    const auto across = widest_gap(
        lines, [](const LineBox& l) { return l.x0; }, [](const LineBox& l) { return l.x1; });
    std::vector<const LineBox*> first, second;
    if (across.second >= gutter) {
        const double cut = across.first + across.second / 2;
        for (const LineBox* l : lines) (l->x1 <= cut ? first : second).push_back(l);
    } else {
        // Lines run down the page with y growing upwards: the gap between tops and bottoms.
        const auto down = widest_gap(
            lines, [](const LineBox& l) { return -l.y1; }, [](const LineBox& l) { return -l.y0; });
        if (down.second < parting) {
            for (const LineBox* l : lines) out.push_back(l->line);
            return;
        }
        const double cut = -(down.first + down.second / 2);
        for (const LineBox* l : lines) (l->y0 >= cut ? first : second).push_back(l);
    }
    if (first.empty() || second.empty()) {
        for (const LineBox* l : lines) out.push_back(l->line);
        return;
    }
    // Each side keeps the order its lines came in.
    const auto by_line = [](const LineBox* a, const LineBox* b) { return a->line < b->line; };
    std::sort(first.begin(), first.end(), by_line);
    std::sort(second.begin(), second.end(), by_line);
    order_region(std::move(first), gutter, parting, depth + 1, out);
    order_region(std::move(second), gutter, parting, depth + 1, out);
}

}  // namespace

void order_by_columns(std::vector<TextRun>& runs) {
    std::map<std::uint32_t, LineBox> boxes;
    std::vector<double> heights;
    for (const TextRun& run : runs) {
        if (run.line == 0 || !std::isfinite(run.x0 + run.x1 + run.y0 + run.y1)) return;
        auto [it, fresh] = boxes.try_emplace(run.line, LineBox{run.line, run.x0, run.y0, run.x1, run.y1});
        LineBox& box = it->second;
        if (!fresh) {
            box.x0 = std::min(box.x0, run.x0);
            box.x1 = std::max(box.x1, run.x1);
            box.y0 = std::min(box.y0, run.y0);
            box.y1 = std::max(box.y1, run.y1);
        }
        heights.push_back(run.y1 - run.y0);
    }
    if (boxes.size() < 2) return;
    // A gutter is wider than a word space of the page's usual type; a gap that parts a region
    // across is wider than the leading between the lines of a paragraph, so a paragraph that
    // flows past a side box is not cut at one of its own lines.
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const double usual = heights[heights.size() / 2];
    const double gutter = std::max(6.0, 0.8 * usual);
    const double parting = 0.5 * usual;
    std::vector<const LineBox*> lines;
    for (const auto& [line, box] : boxes) lines.push_back(&box);
    std::vector<std::uint32_t> order;
    order_region(std::move(lines), gutter, parting, 0, order);
    std::map<std::uint32_t, std::uint32_t> renumbered;
    for (std::size_t i = 0; i < order.size(); ++i)
        renumbered[order[i]] = static_cast<std::uint32_t>(i + 1);
    for (TextRun& run : runs) run.line = renumbered[run.line];
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TextRun& a, const TextRun& b) { return a.line < b.line; });
}

}  // namespace folionix::engine::office
