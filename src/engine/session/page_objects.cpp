#include "engine/session/page_objects.hpp"

#include <fmt/format.h>

#include "edit/objects/added_items.hpp"
#include "edit/text/collect_text_runs.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kUnreadable = "the document can't be read";

// A reading of the session's document, with the editing library's error as display text.
template <typename Read>
auto read_document(const OpenDocument& doc, Read&& read)
    -> std::expected<typename decltype(read(*doc.document))::value_type, std::string> {
    if (!doc.document)
        return std::unexpected(kUnreadable);
    auto result = read(*doc.document);
    if (!result)
        return std::unexpected(fmt::format("{}", result.error()));
    return std::move(*result);
}

}  // namespace

std::expected<std::vector<edit::PageObject>, std::string> select_objects(const OpenDocument& doc,
                                                                         std::uint64_t page) {
    return read_document(
        doc, [page](const cos::Document& d) { return edit::list_page_objects(d, page); });
}

std::vector<edit::AddedItemEntry> added_items_on_page(const OpenDocument& doc, std::uint64_t page) {
    std::vector<edit::AddedItemEntry> items;
    if (!doc.document)
        return items;
    for (edit::AddedItemEntry& entry : edit::list_added_items(*doc.document)) {
        if (entry.page_index == page)
            items.push_back(std::move(entry));
    }
    return items;
}

std::expected<std::vector<edit::ImagePlacement>, std::string> page_images(const OpenDocument& doc,
                                                                          std::uint64_t page) {
    return read_document(
        doc, [page](const cos::Document& d) { return edit::image_placements(d, page); });
}

}  // namespace folionix::engine
