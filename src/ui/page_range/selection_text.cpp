/*
 * Converts between typed page text and 0-based page indices; reading is left to the engine's
 * parser.
 */
#include "ui/page_range/selection_text.hpp"

#include <fmt/format.h>

namespace folionix::ui::page_range {

std::expected<std::vector<std::uint64_t>, engine::PageSelectionError> parse_page_selection(
    std::string_view text, std::uint64_t page_count) {
    return engine::parse_typed_pages(text, page_count);
}

std::string format_page_selection(const std::vector<std::uint64_t>& selection) {
    std::string out;
    for (std::size_t i = 0; i < selection.size();) {
        // j moves to the last page of the run that starts at i, so indices 0, 1, 2, 4 give "1-3,
        // 5". Unsorted input would fall apart into single pages.
        std::size_t j = i;
        while (j + 1 < selection.size() && selection[j + 1] == selection[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += j == i ? fmt::format("{}", selection[i] + 1)
                      : fmt::format("{}-{}", selection[i] + 1, selection[j] + 1);
        i = j + 1;
    }
    return out;
}

}  // namespace folionix::ui::page_range
