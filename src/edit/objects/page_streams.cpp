/*
 * Reads and decodes a page's content streams in order while charging them against shared limits on
 * bytes, operations and graphics state nesting. The counters live outside the loop, so they bound
 * the page as a whole rather than each stream. The first limit exceeded ends the read with an
 * error and no partial list.
 */
#include "edit/objects/page_streams.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "content/parse.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/page_object_services.hpp"

namespace folionix::edit {

Result<std::vector<PageStream>> read_page_streams(const cos::Document& document,
                                                  std::uint64_t page_index) {
    const PageRef page = FOLIONIX_TRY(page_at(document, page_index));
    std::vector<PageStream> streams;
    const cos::Object* contents = page.dict.get("Contents");
    // A page without Contents is valid and gives an empty list, not an error.
    if (!contents)
        return streams;
    std::vector<cos::Object> entries;
    const cos::SharedObject followed = document.resolve(*contents);
    if (const cos::Array* array = followed->as_array()) {
        if (array->size() > kMaxGroupContentStreams)
            return std::unexpected(Error::message(
                "this page has too many content streams to select objects together"));
        entries.assign(array->begin(), array->end());
    } else {
        // The unresolved entry is kept, so a reference stays a reference in PageStream::element.
        entries.push_back(*contents);
    }
    std::uint64_t budget = kGroupContentBudget;
    std::uint64_t operations = 0;
    std::size_t depth = 0;
    for (const cos::Object& entry : entries) {
        const cos::SharedObject target = document.resolve(entry);
        const cos::Stream* stream = target ? target->as_stream() : nullptr;
        if (!stream)
            return std::unexpected(Error::message("a page content stream is missing"));
        // One byte past the limit tells a stream that would grow beyond it.
        const std::uint64_t limit = std::min(budget, kGroupStreamLimit);
        // With 120 MiB already used, 8 MiB of budget remain, so at most 8 MiB and one byte are
        // requested here.
        auto data = stream->decode(limit + 1);
        if (!data || data->size() > limit) {
            if (data && data->size() > budget)
                return std::unexpected(error_page_content_too_large());
            return std::unexpected(error_page_content_undecodable());
        }
        // Can't wrap below zero, as the size was just checked against a limit no larger than the
        // budget.
        budget -= data->size();
        const auto parsed = content::parse(*data);
        operations =
            std::min<std::uint64_t>(operations + parsed.operations.size(), kMaxGroupOperations + 1);
        if (operations > kMaxGroupOperations)
            return std::unexpected(
                Error::message("this page has too many content operations for group selection"));
        for (const content::Operation& op : parsed.operations) {
            // Depth carries over from one stream to the next, because a page's streams are read as
            // one sequence. A Q without an open q is ignored.
            if (op.op == "q")
                ++depth;
            else if (op.op == "Q" && depth > 0)
                --depth;
            if (depth > kMaxGroupNesting)
                return std::unexpected(
                    Error::message("the page graphics state is nested too deeply"));
        }
        streams.push_back(PageStream{entry, std::move(*data)});
    }
    return streams;
}

}  // namespace folionix::edit
