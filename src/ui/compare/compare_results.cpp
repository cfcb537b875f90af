/*
 * Turns the outcome of a comparison into what the window draws and lists: coloured marks for each
 * of the two files, row texts, legend counts and a summary sentence. Text changes and visual
 * regions arrive separately; the highlight functions place the text marks first and then add the
 * regions that no text mark touches. Regions are used there as they come, so those meant for
 * display have to go through regions_on_shown_pages beforehand.
 */
#include "ui/compare/compare_results.hpp"

#include "engine/document/page_display.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::compare {

namespace {

using folionix::compare::Change;
using folionix::compare::ChangeKind;

render::Box box_of(const folionix::compare::Box& b) {
    return {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
            static_cast<float>(b[3])};
}

// Boxes that merely share an edge count as overlapping. Each box must have its lower coordinate
// first (x0 <= x1, y0 <= y1).
bool overlaps(const render::Box& a, const render::Box& b) {
    return a.x1 >= b.x0 && b.x1 >= a.x0 && a.y1 >= b.y0 && b.y1 >= a.y0;
}

void add_visual(std::vector<canvas::CompareHighlight>& marks,
                std::span<const engine::VisualDifference> visual) {
    // Fixed before the loop appends anything, so a region is tested against text marks only. Two
    // visual regions that overlap each other both stay.
    const std::size_t text_marks = marks.size();
    for (const engine::VisualDifference& region : visual) {
        const render::Box rect = box_of(region.rect);
        bool covered = false;
        for (std::size_t i = 0; i < text_marks && !covered; ++i)
            covered = marks[i].page == region.page && overlaps(marks[i].rect, rect);
        if (!covered) marks.push_back({region.page, rect, kVisualColour});
    }
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::vector<engine::VisualDifference> regions_on_shown_pages(
    std::span<const engine::PageInfo> newer_pages,
    std::span<const engine::VisualDifference> visual) {
    std::vector<engine::VisualDifference> shown;
    for (const engine::VisualDifference& region : visual) {
        // A region may name a page that the newer document does not have; it is dropped before the
        // page is looked up.
        if (region.page >= newer_pages.size()) continue;
        const engine::PageInfo& page = newer_pages[region.page];
        const auto [x0, y0, x1, y1] = region.rect;
        // All four corners are handed over, not just two, so that the whole rectangle is covered
        // when the page is shown turned.
        const auto on_page = engine::page_rect_to_display(page, {{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}});
        if (!on_page) continue;
        // The displayed page measures y up from its bottom edge; the marks measure it down.
        const double height = page.height;
        // Flipping swaps the roles of the two y values, which keeps the smaller one first: on a
        // page 800 high, y from 700 to 750 becomes 50 to 100.
        shown.push_back({region.page, {on_page->x0, height - on_page->y1, on_page->x1, height - on_page->y0}});
    }
    return shown;
}

std::uint32_t kind_colour(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Inserted: return kInsertedColour;
    case ChangeKind::Deleted: return kDeletedColour;
    case ChangeKind::Replaced: break;
    }
    // Reached by Replaced, and by a value outside the enumeration as well.
    return kReplacedColour;
}

// Changes of every kind are visited, deletions included: boxes that a deletion carries on its new
// side are marked in the deletion colour.
std::vector<canvas::CompareHighlight> new_file_highlights(
    std::span<const Change> changes, std::span<const engine::VisualDifference> visual) {
    std::vector<canvas::CompareHighlight> marks;
    for (const Change& change : changes)
        for (const auto& box : change.new_side.boxes)
            marks.push_back({change.new_side.page, box_of(box), kind_colour(change.kind)});
    add_visual(marks, visual);
    return marks;
}

std::vector<canvas::CompareHighlight> old_file_highlights(
    std::span<const Change> changes, std::span<const engine::VisualDifference> visual) {
    std::vector<canvas::CompareHighlight> marks;
    for (const Change& change : changes) {
        // Inserted text has no place in the old file, so whatever its old side holds is ignored.
        if (change.kind == ChangeKind::Inserted) continue;
        for (const auto& box : change.old_side.boxes)
            marks.push_back({change.old_side.page, box_of(box), kind_colour(change.kind)});
    }
    add_visual(marks, visual);
    return marks;
}

// An insertion shows only the new text and a deletion only the old; a replacement shows both, old
// first. Quotes inside the text are not escaped.
std::string difference_row_text(const Change& change) {
    switch (change.kind) {
    case ChangeKind::Inserted: return "+ " + quoted(change.new_side.text);
    case ChangeKind::Deleted: return "\u2212 " + quoted(change.old_side.text);
    case ChangeKind::Replaced: break;
    }
    return quoted(change.old_side.text) + " \u2192 " + quoted(change.new_side.text);
}

// The order is replaced, inserted, deleted, visual, which differs from the order of the switches
// above. Two replacements, one deletion and 3 visual regions give {2, 0, 1, 3}.
std::array<std::uint64_t, 4> legend_counts(std::span<const Change> changes, std::size_t visual) {
    std::array<std::uint64_t, 4> counts{0, 0, 0, visual};
    for (const Change& change : changes) {
        if (change.kind == ChangeKind::Replaced) ++counts[0];
        if (change.kind == ChangeKind::Inserted) ++counts[1];
        if (change.kind == ChangeKind::Deleted) ++counts[2];
    }
    return counts;
}

std::string differences_found(std::size_t count) {
    // Zero gets a sentence about the text alone, so it does not claim that the pages look alike.
    if (count == 0) return std::string(i18n::tr("The text is the same"));
    // Three fixed sentences, each translated whole, whatever plural forms a language has.
    if (count == 1) return std::string(i18n::tr("1 difference found"));
    return i18n::fill_placeholders(i18n::tr("{n} differences found"),
                                   {{"n", std::to_string(count)}});
}

}  // namespace folionix::ui::compare
