#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include <imgui.h>

#include "ui/palette/command_palette.hpp"

// The first row of the tool search panel: the search icon and the query box, which keeps the
// keyboard focus while the panel is shown so typing always reaches the query.
namespace folionix::ui::palette {

// Draws the row at the cursor, `width` points wide, the icon tinted with `tint`. Enter pressed in
// the box (or the press that just took the focus from it) chooses the highlighted result, when
// `selected` is one of `results`; otherwise `chosen` is left as it was.
void search_row(ImU32 tint, float width, std::string& query, std::span<const Entry> results,
                std::size_t selected, std::optional<Entry>& chosen);

}  // namespace folionix::ui::palette
