#pragma once

#include <cstdint>
#include <vector>

// The page range the page-decoration and export dialogs hold, and the pages it stands for.
namespace folionix::ui::pages {

// Which pages an edit goes on: a 1-based span (the last page defaults to the end) narrowed to
// even or odd page numbers, or every page.
struct PageRange {
    enum class Subset : std::uint8_t { All, Even, Odd };
    std::uint64_t first = 1;
    std::uint64_t last = UINT64_MAX;
    Subset subset = Subset::All;
    bool all_pages = true;
};

// The 0-based pages of the range in a document of `page_count` pages, ascending.
std::vector<std::uint64_t> range_pages(const PageRange& range, std::uint64_t page_count);

}  // namespace folionix::ui::pages
