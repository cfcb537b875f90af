/*
 * Turns the choices of the Rotate, Extract and Split dialogs into page lists, edits and split
 * plans. Rotating runs from the named candidates through the page filter to an edit, and
 * extracting only needs a list. split_view computes the summary and the plan together from the
 * current choices, and may correct the mode it is given.
 */
#include "ui/dialogs/page_dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/output/page_filter.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "organize/split_points.hpp"
#include "ui/dialogs/split_summary.hpp"

namespace folionix::ui::dialogs {

// Only the range's end and the page choice are refreshed; the angle, the range's start and the
// filters keep their last values.
void prepare_rotate(RotateOptions& choices, const PageScope& scope) {
    choices.to = std::max<std::uint64_t>(scope.page_count, 1);
    choices.choice = scope.selection.empty() ? PageChoice::All : PageChoice::Selection;
}

std::vector<std::uint64_t> rotate_candidates(const RotateOptions& choices,
                                             const PageScope& scope) {
    std::vector<std::uint64_t> pages;
    switch (choices.choice) {
    case PageChoice::Selection:
        // An emptied selection falls back to the current page, as in extract_page_list.
        if (scope.selection.empty()) {
            pages.push_back(scope.current_page);
        } else {
            pages.assign(scope.selection.begin(), scope.selection.end());
        }
        break;
    case PageChoice::Range: {
        // The 1-based range is cut to the document, so 0 to 99 in a document of 4 pages gives 0 to
        // 3, and a reversed range gives nothing.
        const std::uint64_t first = std::max<std::uint64_t>(choices.from, 1);
        const std::uint64_t last = std::min(choices.to, scope.page_count);
        for (std::uint64_t page = first; page <= last; ++page)
            pages.push_back(page - 1);
        break;
    }
    case PageChoice::All:
        for (std::uint64_t page = 0; page < scope.page_count; ++page)
            pages.push_back(page);
        break;
    }
    return pages;
}

std::optional<engine::EditOp> rotate_edit(const RotateOptions& choices, const PageScope& scope,
                                          std::span<const engine::PageInfo> pages) {
    const std::vector<std::uint64_t> candidates = rotate_candidates(choices, scope);
    std::vector<std::uint64_t> kept =
        engine::filter_pages(pages, candidates, choices.parity, choices.orientation);
    // No edit is returned when the filters leave nothing, for example even pages asked of a range
    // holding only page 3.
    if (kept.empty())
        return std::nullopt;
    engine::EditOp::RotatePages op;
    op.pages = std::move(kept);
    op.degrees = static_cast<std::int64_t>(choices.angle);
    return engine::EditOp{std::move(op)};
}

std::vector<std::uint64_t> extract_page_list(const PageScope& scope, bool has_document) {
    if (!has_document)
        return {};
    if (scope.selection.empty())
        return {scope.current_page};
    // The braces hold two iterators, which picks the range constructor and copies the pages in
    // ascending order; the braces above hold one number and make a list of one page.
    return {scope.selection.begin(), scope.selection.end()};
}

std::string extract_count_text(std::uint64_t count) {
    if (count == 1)
        return std::string(i18n::tr("1 page selected."));
    return i18n::fill_placeholders(i18n::tr("{n} pages selected."),
                                   {{"n", std::to_string(count)}});
}

std::uint64_t megabytes_to_bytes(double megabytes) {
    // Fractions of a byte are dropped by the cast at the end: 0.05 MB is 52428.8 and gives 52428.
    const double bytes = megabytes * 1048576.0;
    if (!(bytes > 0))
        return 0;  // negatives and NaN
    // 2^64 is exactly representable; anything at or beyond it saturates.
    if (bytes >= 18446744073709551616.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(bytes);
}

SplitView split_view(SplitChoices& choices, std::uint64_t page_count,
                     const std::set<std::uint64_t>& selection,
                     const std::vector<std::uint64_t>& bookmark_pages) {
    // Must come before the mode is read below; it writes to the caller's choices, so the dialog
    // shows the mode really used.
    if (selection.empty() && choices.mode == SplitMode::BeforeSelected)
        choices.mode = SplitMode::PagesPerFile;
    const std::string pages = std::to_string(page_count);
    SplitView view;
    // Handled apart because the page count alone can't tell how many files a size limit makes; a
    // plan is therefore always offered here.
    if (choices.mode == SplitMode::FileSize) {
        view.summary = i18n::fill_placeholders(
            i18n::tr("Each file holds as many of the {n} pages as fit."), {{"n", pages}});
        view.plan = SplitRequest{SplitRequest::MaxBytes{megabytes_to_bytes(choices.max_mb)}};
        return view;
    }
    // The rule and the request describe the same split twice: the rule feeds the summary and the
    // check for a single file, the request is what gets carried out. Both starting values are
    // replaced in the switch.
    organize::SplitRule rule = organize::SplitRule::every(1);
    SplitRequest request{SplitRequest::EveryN{}};
    switch (choices.mode) {
    case SplitMode::BeforeSelected: {
        std::vector<std::uint64_t> starts(selection.begin(), selection.end());
        // The rule is built before `starts` is moved into the request.
        rule = organize::SplitRule::at(starts);
        request.plan = SplitRequest::AtPages{std::move(starts)};
        break;
    }
    case SplitMode::Bookmarks:
        // The bookmark pages serve only the rule; the request names the top-level bookmarks
        // without listing pages.
        rule = organize::SplitRule::at(bookmark_pages);
        request.plan = SplitRequest::TopLevelBookmarks{};
        break;
    default:
        rule = organize::SplitRule::every(choices.pages_per_file);
        // A count of 0 would make files without pages, so the request holds at least 1.
        request.plan = SplitRequest::EveryN{std::max<std::uint64_t>(choices.pages_per_file, 1)};
        break;
    }
    // Set even when no plan follows, so the line still shows while the Split button is disabled,
    // as with 4 pages per file in a document of 3.
    view.summary = split_summary(page_count, rule);
    // A plan that makes a single file is no split at all.
    if (organize::split_points(page_count, rule).size() >= 2)
        view.plan = std::move(request);
    return view;
}

}  // namespace folionix::ui::dialogs
