#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"

// The drawing pieces that the sections of the Home screen share.
namespace folionix::ui::home {

// The red of the PDF icons, the same in both themes.
inline constexpr ImU32 pdf_red = IM_COL32(0xe0, 0x3e, 0x3e, 0xff);

// The toolkit's packed colour of a premultiplied palette colour.
ImU32 painted(theme::Color premultiplied);

// Text laid out as one item at the cursor (wrapped to `wrap_width` when it is above 0) and
// listed for automation as a label.
void text_item(std::string_view text, theme::FontFamily family, float points, theme::Color colour,
               float wrap_width = 0);

// A section's heading label ("Folders", "Recent") on a row `row_height` high, centred on it
// so that the row's button beside it (laid out from the row's top) stands level with it.
inline constexpr float heading_row_height = 30;
void heading_label(std::string_view text, theme::Color colour);

// A clickable area of `size` at the cursor, listed for automation as a button named `name`;
// none when it is clipped away. `overlap` lets a later item (a remove button) take the pointer.
struct Pressable {
    ImRect rect;
    ImGuiID id = 0;
    bool clicked = false;
    bool hovered = false;
    theme::Interaction motion;
};
std::optional<Pressable> pressable(std::string_view id_text, ImVec2 size, std::string name,
                                   bool overlap = false);

}  // namespace folionix::ui::home
