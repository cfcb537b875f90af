/*
 * Carries a page replacement from the chosen file to the finished edit through one ReplaceRequest.
 * The request is filled from the tab's pages, its numbers are settled against the document, it is
 * compared with the document now shown, and it is then turned into an edit. Its from, to and
 * source_start count from 1, while its selected pages and the pages in the edit count from 0.
 */
#include "ui/dialogs/replace_pages.hpp"

#include <algorithm>

namespace folionix::ui::dialogs {

ReplaceRequest make_replace_request(std::uint64_t document, std::optional<std::uint64_t> revision,
                                    std::string file_name, engine::SharedBytes bytes,
                                    std::uint64_t source_pages, const PageScope& scope) {
    ReplaceRequest request;
    request.document = document;
    request.revision = revision;
    request.source_name = std::move(file_name);
    request.bytes = std::move(bytes);
    request.source_pages = source_pages;
    if (scope.selection.empty())
        request.selected = {scope.current_page};
    else
        request.selected.assign(scope.selection.begin(), scope.selection.end());
    // The range spans the selection's ends and fills its gaps: selected indexes 2 and 5 suggest
    // pages 3 to 6, although only two pages are selected.
    request.from = request.selected.front() + 1;
    request.to = request.selected.back() + 1;
    return request;
}

ReplaceCounts settle_replace(ReplaceRequest& request, std::uint64_t page_count) {
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    // The end is settled first because it bounds the start: 9 to 4 becomes 4 to 4. The count below
    // therefore can't wrap below zero.
    request.to = std::clamp<std::uint64_t>(request.to, 1, n);
    request.from = std::clamp<std::uint64_t>(request.from, 1, request.to);
    ReplaceCounts counts;
    counts.count = request.use_range ? request.to - request.from + 1
                                     : std::max<std::uint64_t>(request.selected.size(), 1);
    counts.enough = request.source_pages >= counts.count;
    // Replacing 3 pages from a 10-page file allows starts up to 8, which uses pages 8, 9 and 10. A
    // file that is too short gets 1, avoiding an unsigned subtraction below zero.
    counts.last_start = counts.enough ? request.source_pages - counts.count + 1 : 1;
    request.source_start = std::clamp<std::uint64_t>(request.source_start, 1, counts.last_start);
    return counts;
}

std::vector<std::uint64_t> replace_targets(const ReplaceRequest& request) {
    if (!request.use_range)
        return request.selected;
    std::vector<std::uint64_t> pages;
    // A start of 0 is raised to 1 so that page - 1 can't wrap. A range whose end lies below its
    // start gives no pages.
    for (std::uint64_t page = std::max<std::uint64_t>(request.from, 1);
         page <= request.to; ++page)
        pages.push_back(page - 1);
    return pages;
}

engine::EditOp replace_edit(const ReplaceRequest& request) {
    engine::EditOp::ReplacePages op;
    op.pages = replace_targets(request);
    op.file_name = request.source_name;
    op.bytes = request.bytes;
    // Source pages run on without gaps even where the targets have them: start 4 with targets 2
    // and 5 takes source indexes 3 and 4.
    const std::uint64_t first_source = std::max<std::uint64_t>(request.source_start, 1) - 1;
    for (std::size_t i = 0; i < op.pages.size(); ++i)
        op.source_pages.push_back(first_source + i);
    return engine::EditOp{std::move(op)};
}

bool replace_still_fits(const ReplaceRequest& request, std::optional<std::uint64_t> shown_document,
                        std::optional<std::uint64_t> shown_revision) {
    // An empty shown_document never equals an id, so this also refuses when no document is shown.
    if (shown_document != request.document)
        return false;
    // A document outside the session when the file was chosen must still be outside it; the
    // edit then fails on its own, with its own reason.
    if (!request.revision)
        return !shown_revision;
    return shown_revision == request.revision;
}

}  // namespace folionix::ui::dialogs
