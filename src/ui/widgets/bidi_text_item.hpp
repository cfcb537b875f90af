#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/theme/interface_fonts.hpp"

// Text the user wrote (comment contents, replies) shown in display order when it holds
// right-to-left script; other text is the toolkit's ordinary label.
namespace folionix::ui::widgets {

// Prepared lines are kept for this many texts, then all are dropped at once.
inline constexpr std::size_t bidi_cache_limit = 256;

// Shows the text at the cursor across the width left in the layout, in the family at `points`
// and the colour (ImGui's packed form): wrapped by words, or in one line ending in "…" when it
// does not fit. Right-to-left paragraphs are aligned to the right. Listed for automation as a
// label with the text in reading order. True while hovered.
bool bidi_text_item(std::string_view text, theme::FontFamily family, float points,
                    std::uint32_t colour, bool one_line);

// Texts whose lines are kept now (for tests).
std::size_t bidi_cache_size();

}  // namespace folionix::ui::widgets
