#include "engine/session/page_objects.hpp"

#include <fmt/format.h>

#include "edit/objects/added_items.hpp"
#include "edit/text/collect_text_runs.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kUnreadable = "the document can't be read";

}  // namespace

std::expected<std::vector<edit::PageObject>, std::string> select_objects(const OpenDocument& doc,
                                                                        std::uint64_t page) {
    if (!doc.document)
        return std::unexpected(kUnreadable);
    auto listed = edit::list_page_objects(*doc.document, page);
    if (!listed)
        return std::unexpected(fmt::format("{}", listed.error()));
    return std::move(*listed);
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
    if (!doc.document)
        return std::unexpected(kUnreadable);
    auto listed = edit::image_placements(*doc.document, page);
    if (!listed)
        return std::unexpected(fmt::format("{}", listed.error()));
    return std::move(*listed);
}

std::expected<std::vector<edit::TextBlock>, std::string> page_paragraphs(const OpenDocument& doc,
                                                                        std::uint64_t page) {
    if (!doc.document)
        return std::unexpected(kUnreadable);
    auto blocks = edit::page_text_blocks(*doc.document, page);
    if (!blocks)
        return std::unexpected(fmt::format("{}", blocks.error()));
    return std::move(*blocks);
}

}  // namespace folionix::engine
