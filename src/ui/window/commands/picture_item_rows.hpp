#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace folionix::ui {
struct App;
}

// What the right-hand panel offers for a picture item made with the content editor.
namespace folionix::ui::pickers {

// The (page, item) of the active tab's selected added item when it is a picture; none for a text
// box, no selection or an item gone from the document.
std::optional<std::pair<std::uint64_t, std::uint64_t>> selected_picture_item(App& app);

// The selected picture item's rows: its heading and "Replace image…", which asks for the new
// picture. Nothing is drawn without such a selection.
void selected_picture_rows(App& app);

}  // namespace folionix::ui::pickers
