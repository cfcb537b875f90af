#pragma once

#include <string>
#include <string_view>

namespace folionix::ui::print_ui {

// The id of the pseudo-target that hands the document to the browser's print dialog.
inline constexpr std::string_view browser_target_id{"\x01" "browser", 8};

// The label of a print target: "Browser's print dialog" for the browser, else the printer's name.
std::string printer_label(std::string_view id);

}  // namespace folionix::ui::print_ui
