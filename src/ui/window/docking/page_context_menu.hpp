#pragma once

#include <cstdint>

namespace folionix::ui {
struct DocumentTab;
}  // namespace folionix::ui

namespace folionix::ui::panels {

// The menu of a page row's secondary click, drawn while it is open after the row's widget.
// `page_count` is the number of pages the panel lists: "Delete pages" never takes all of them.
void page_context_menu(DocumentTab& tab, std::uint64_t page, bool editable,
                       std::uint64_t page_count);

}  // namespace folionix::ui::panels
