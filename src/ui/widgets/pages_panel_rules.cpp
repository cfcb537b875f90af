#include "ui/widgets/pages_panel_rules.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::widgets {

namespace {

constexpr float max_thumbnail_width = 150;
constexpr float thumbnail_row_margin = 40;
constexpr float drag_edge_band = 40;
constexpr float drag_edge_step = 10;

std::uint64_t pages_below(std::span<const std::uint64_t> sorted, std::uint64_t page) {
    return static_cast<std::uint64_t>(std::ranges::lower_bound(sorted, page) - sorted.begin());
}

}  // namespace

float thumbnail_width(float available_width) {
    return std::max(1.0f, std::min(available_width - thumbnail_row_margin, max_thumbnail_width));
}

std::optional<PageDeletion> delete_selected_pages(const std::set<std::uint64_t>& selection,
                                                  std::uint64_t current, std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    for (std::uint64_t page : selection) {
        if (page < page_count) pages.push_back(page);
    }
    if (selection.empty() && current < page_count) pages.push_back(current);
    if (pages.empty() || pages.size() >= page_count) return std::nullopt;
    const std::uint64_t left = page_count - pages.size();
    const std::uint64_t shifted = current - std::min(current, pages_below(pages, current));
    return PageDeletion{std::move(pages), std::min(left - 1, shifted)};
}

std::optional<std::uint64_t> insertion_index(std::span<const PageRowSpan> rows, float y) {
    const PageRowSpan* nearest = nullptr;
    float best = 0;
    for (const PageRowSpan& row : rows) {
        const float distance = std::fabs((row.top + row.bottom) / 2 - y);
        if (nearest == nullptr || distance < best) {
            nearest = &row;
            best = distance;
        }
    }
    if (nearest == nullptr) return std::nullopt;
    return nearest->page + (y >= (nearest->top + nearest->bottom) / 2 ? 1 : 0);
}

std::optional<float> insertion_line_y(std::span<const PageRowSpan> rows, std::uint64_t index,
                                      float past_end_gap) {
    if (rows.empty()) return std::nullopt;
    for (const PageRowSpan& row : rows) {
        if (row.page == index) return row.top - 3;
    }
    return rows.back().bottom + past_end_gap;
}

std::optional<PageMove> move_dragged_pages(std::vector<std::uint64_t> dragged,
                                           std::uint64_t insertion, std::uint64_t current) {
    std::ranges::sort(dragged);
    dragged.erase(std::unique(dragged.begin(), dragged.end()), dragged.end());
    if (dragged.empty()) return std::nullopt;
    const std::uint64_t m = dragged.size();
    const std::uint64_t target = insertion - std::min(insertion, pages_below(dragged, insertion));
    const bool consecutive = dragged.back() - dragged.front() + 1 == m;
    if (consecutive && dragged.front() == target) return std::nullopt;

    PageMove move;
    move.target = target;
    if (auto it = std::ranges::find(dragged, current); it != dragged.end()) {
        move.current = target + static_cast<std::uint64_t>(it - dragged.begin());
    } else {
        const std::uint64_t kept = current - std::min(current, pages_below(dragged, current));
        move.current = kept >= target ? kept + m : kept;
    }
    for (std::uint64_t i = 0; i < m; ++i) move.selection.insert(target + i);
    move.pages = std::move(dragged);
    return move;
}

float edge_scroll(float y, float visible_top, float visible_bottom) {
    if (y < visible_top + drag_edge_band) return -drag_edge_step;
    if (y > visible_bottom - drag_edge_band) return drag_edge_step;
    return 0;
}

}  // namespace folionix::ui::widgets
