/*
 * Narrows a list of page indices by parity and page shape in a single pass, so the order and the
 * repeats of the list carry over to the result.
 */
#include "engine/output/page_filter.hpp"

namespace folionix::engine {

std::vector<std::uint64_t> filter_pages(std::span<const PageInfo> pages,
                                        std::span<const std::uint64_t> indices,
                                        std::uint8_t parity, std::uint8_t orientation) {
    std::vector<std::uint64_t> kept;
    for (std::uint64_t index : indices) {
        // An index past the end is dropped before it can be used to read the page list.
        if (index >= pages.size()) continue;
        if (parity == 1 && index % 2 == 0) continue;
        if (parity == 2 && index % 2 == 1) continue;
        const PageInfo& page = pages[index];
        const bool landscape = page.width > page.height;
        if (orientation == 1 && !landscape) continue;
        if (orientation == 2 && landscape) continue;
        kept.push_back(index);
    }
    return kept;
}

}  // namespace folionix::engine
