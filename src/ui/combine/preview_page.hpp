#pragma once

#include <cstdint>
#include <optional>

#include "ui/combine/combine_entry.hpp"

namespace folionix::ui::combine {

struct CombineState;

struct PreviewedPage {
    const CombineEntry* entry = nullptr;
    std::uint64_t page = 0;      // 0-based page of the file
    std::uint64_t position = 0;  // among the pages the entry takes
    std::uint64_t taken = 0;     // how many pages it takes
};

// The page the preview shows: the one it was paged to, else the page at its position among the
// entry's taken pages. None without a preview, when its file left the list or takes no pages.
std::optional<PreviewedPage> previewed_page(const CombineState& state);

}  // namespace folionix::ui::combine
