/*
 * Keeps the text of the page-range field and the tab's page selection in step in both directions.
 * write_from sets text and pages together; follow_selection later compares those pages with the
 * selection to notice changes made elsewhere.
 */
#include "ui/page_range/range_field.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/output/page_selection.hpp"
#include "settings/services.hpp"
#include "ui/page_range/selection_text.hpp"

namespace folionix::ui::page_range {

namespace {

void write_from(RangeField& field, std::vector<std::uint64_t> pages) {
    field.text = format_page_selection(pages);
    field.pages = std::move(pages);
    field.error.reset();
}

}  // namespace

void follow_selection(RangeField& field, const std::set<std::uint64_t>& selection) {
    // Compares pages, not texts, so half-typed input survives as long as the selection stays the
    // same.
    if (std::ranges::equal(field.pages, selection))
        return;
    write_from(field, {selection.begin(), selection.end()});
}

std::optional<std::vector<std::uint64_t>> apply_outcome(RangeField& field, RowOutcome outcome,
                                                        const std::set<std::uint64_t>& selection,
                                                        std::uint64_t page_count) {
    if (outcome.picked) {
        std::vector<std::uint64_t> pages = std::move(*outcome.picked);
        // The text is built from runs of ascending pages, and `pages` must match the ordered set
        // element by element.
        std::ranges::sort(pages);
        write_from(field, pages);
        return pages;
    }
    if (outcome.escape) {
        // Drops the typed text and its error; the selection itself stays, so nothing is returned.
        field.text = format_page_selection({selection.begin(), selection.end()});
        field.error.reset();
        return std::nullopt;
    }
    if (!outcome.committed)
        return std::nullopt;
    auto parsed = parse_page_selection(field.text, page_count);
    if (!parsed) {
        field.error = settings::page_selection_error_text(parsed.error());
        return std::nullopt;
    }
    write_from(field, *parsed);
    return std::move(*parsed);
}

}  // namespace folionix::ui::page_range
