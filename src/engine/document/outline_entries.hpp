#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/session/engine.hpp"

namespace folionix::engine {

// A bookmark that leads to a page.
struct OutlineEntry {
    std::string title;
    std::uint64_t page = 0;  // 0-based

    bool operator==(const OutlineEntry&) const = default;
};

// The top-level bookmarks of the document that lead to one of its pages, in outline order; empty
// for an unknown id or a document that was not parsed.
std::vector<OutlineEntry> outline_entries(const Engine& engine, std::uint64_t id);

// The entries in page order, only the first entry of each page kept (for splitting at the
// top-level bookmarks).
std::vector<OutlineEntry> first_entry_per_page(std::vector<OutlineEntry> entries);

}  // namespace folionix::engine
