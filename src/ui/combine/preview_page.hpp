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

// The page the preview shows: the page at its position among the entry's taken pages. None without a preview, when its file left the list or takes no pages.
std::optional<PreviewedPage> previewed_page(const CombineState& state);

// A frame of the open preview before it is drawn: closes it (false) when its entry left the list,
// is locked or unreadable, or takes no pages (or an invalid range); else reads the taken pages
// again when the entry's range or page count changed, keeps the position within them and sets
// the page shown.
bool refresh_preview(CombineState& state);

}  // namespace folionix::ui::combine
