#include "engine/output/page_selection.hpp"

#include <fmt/format.h>

namespace folionix::engine {

std::string PageSelectionError::to_string() const {
    switch (kind) {
        case Kind::NoPages:
            return "there are no pages to print";
        case Kind::OutOfRange:
            return fmt::format("page {} is out of range (1\u2013{})", page, page_count);
        case Kind::NotAPage:
            return fmt::format("{} is not a page number or label", page);
        case Kind::TooMany:
            return "the selection takes too many pages";
    }
    return {};
}

std::expected<std::vector<std::uint64_t>, PageSelectionError> parse_page_selection(
    std::string_view text, std::uint64_t page_count) {
    auto pages = print::parse_page_selection(page_count, text, {}, print::PageSubset::All, false);
    if (pages)
        return std::move(*pages);
    using Kind = print::PrintError::Kind;
    const print::PrintError& error = pages.error();
    switch (error.kind()) {
        case Kind::PageOutOfRange:
            return std::unexpected(PageSelectionError{PageSelectionError::Kind::OutOfRange,
                                                      std::to_string(error.number()), page_count});
        case Kind::NotAPage:
            return std::unexpected(
                PageSelectionError{PageSelectionError::Kind::NotAPage, error.text(), page_count});
        case Kind::TooManyPages:
            return std::unexpected(
                PageSelectionError{PageSelectionError::Kind::TooMany, {}, page_count});
        default:
            return std::unexpected(
                PageSelectionError{PageSelectionError::Kind::NoPages, {}, page_count});
    }
}

}  // namespace folionix::engine
