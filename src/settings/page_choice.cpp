/*
 * Turns a page choice into zero-based page indices in ascending order, given the current page and
 * the page count.
 */
#include "settings/page_choice.hpp"

#include <algorithm>

namespace folionix::settings {

std::vector<std::uint64_t> PageChoice::pages(std::uint64_t current, std::uint64_t count) const {
    std::vector<std::uint64_t> out;
    switch (kind) {
        case Kind::All:
            for (std::uint64_t i = 0; i < count; ++i) out.push_back(i);
            break;
        case Kind::Current:
            // An empty document still gives index 0; otherwise a current page past the end becomes
            // the last page.
            out.push_back(count == 0 ? 0 : std::min(current, count - 1));
            break;
        case Kind::Range: {
            // Typed 2 to 4 in a document of 3 pages gives start 1 and end 3, so indices 1 and 2.
            const std::uint64_t start = first == 0 ? 0 : first - 1;
            const std::uint64_t end = std::min(last, count);
            for (std::uint64_t i = start; i < end; ++i) out.push_back(i);
            break;
        }
    }
    return out;
}

}  // namespace folionix::settings
