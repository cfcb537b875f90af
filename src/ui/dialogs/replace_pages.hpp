#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/dialogs/page_dialogs.hpp"

// Replace Pages: the replacement file chosen for a document, which of the document's pages it
// replaces and from which of its own pages, and the edit OK makes.
namespace folionix::ui::dialogs {

struct ReplaceRequest {
    std::uint64_t document = 0;
    // The document's revision when the file was chosen; none when it was not in the session.
    std::optional<std::uint64_t> revision;
    std::string source_name;  // the replacement file's name as chosen
    std::vector<std::uint64_t> selected;  // 0-based, ascending, never empty
    engine::SharedBytes bytes;            // the replacement file
    std::uint64_t source_pages = 0;
    std::uint64_t from = 1;  // 1-based range of original pages
    std::uint64_t to = 1;
    std::uint64_t source_start = 1;  // 1-based
    bool use_range = false;          // replace first..last instead of `selected`
};

// A request for the tab's pages as they are now: the selection, else the current page.
ReplaceRequest make_replace_request(std::uint64_t document, std::optional<std::uint64_t> revision,
                                    std::string file_name, engine::SharedBytes bytes,
                                    std::uint64_t source_pages, const PageScope& scope);

struct ReplaceCounts {
    std::uint64_t count = 1;       // pages to replace
    bool enough = true;            // the file has at least that many pages
    std::uint64_t last_start = 1;  // the highest useful replacement start
};
// The frame's clamping: the original range into the document (n at least 1), then the counts,
// then the replacement start into 1..last_start.
ReplaceCounts settle_replace(ReplaceRequest& request, std::uint64_t page_count);

// The pages replaced, 0-based: the range when it was edited, else the selection.
std::vector<std::uint64_t> replace_targets(const ReplaceRequest& request);

// The edit OK makes: each target page takes the replacement page from the start onwards.
engine::EditOp replace_edit(const ReplaceRequest& request);

// Whether the request still fits the document shown: the same document, at the revision it had
// when the file was chosen, or still outside the session when it was outside it then.
bool replace_still_fits(const ReplaceRequest& request, std::optional<std::uint64_t> shown_document,
                        std::optional<std::uint64_t> shown_revision);

}  // namespace folionix::ui::dialogs
