#include "engine/commands/tag_reading_order.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/office/export_office.hpp"

namespace folionix::engine {
namespace {

double distance_to_box(double x, double y, const render::Box& box) {
    const double dx = std::max({box.x0 - x, 0.0, x - box.x1});
    const double dy = std::max({box.y0 - y, 0.0, y - box.y1});
    return std::hypot(dx, dy);
}

// The extraction's index of the glyph nearest to the point (page space, y down): the glyph
// whose box holds it or lies closest, and of those the one whose left edge is nearest, since
// a text object starts at its first glyph's left edge and the glyph before it ends there.
std::uint64_t nearest_glyph(const render::PageText& text, double x, double y) {
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    double best_distance = std::numeric_limits<double>::infinity();
    double best_edge = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        const render::PageChar& c = text.chars[i];
        if (c.text.empty() || c.text == " ") continue;
        const double distance = distance_to_box(x, y, c.rect);
        const double edge = std::hypot(x - c.rect.x0, y - (c.rect.y0 + c.rect.y1) / 2);
        if (distance < best_distance || (distance == best_distance && edge < best_edge)) {
            best = i;
            best_distance = distance;
            best_edge = edge;
        }
    }
    return best;
}

}  // namespace

a11y::tags::ReadingRanks tag_reading_order(const OpenDocument& document,
                                           std::shared_ptr<render::PageEngine> page_engine,
                                           const std::function<bool(float)>& keep_going) {
    a11y::tags::ReadingRanks ranks;
    if (!document.document) return ranks;
    const std::vector<std::vector<geom::Point>> starts = a11y::tags::text_object_starts(*document.document);
    auto context = document.render_context(std::move(page_engine));
    if (!context) return ranks;
    const std::size_t pages = std::min(starts.size(), document.pages.size());
    for (std::size_t page = 0; page < pages; ++page) {
        if (keep_going && !keep_going(static_cast<float>(page) / static_cast<float>(pages)))
            return ranks;
        ranks.emplace_back();
        if (starts[page].empty()) continue;
        const auto text = context->extract_text(page, {});
        if (!text || text->chars.empty()) continue;
        const PageInfo& info = document.pages[page];
        for (const geom::Point& start : starts[page]) {
            // The extraction measures the page as shown, from its top.
            const auto shown = office::displayed_box(info, {start.x, start.y, start.x, start.y});
            ranks.back().push_back(nearest_glyph(*text, shown[0], info.height - shown[1]));
        }
    }
    return ranks;
}

}  // namespace folionix::engine
