#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ImDrawList;
struct ImFont;

// One line of text cut to a width and ended with "…", for names and details in lists.
namespace folionix::ui::widgets {

// Width of a text in the font being painted with.
using MeasureText = std::function<float(std::string_view)>;

// The text when it fits `max_width` (negative counts as 0), else its longest start, cut between
// characters, that still fits with "…" after it (just "…" when nothing does).
std::string elide_to_width(std::string_view text, float max_width, const MeasureText& measure);

// Paints the elided text with its left edge at x and its vertical centre at y, in the font at
// its own size and the colour (ImGui's packed form) at full opacity, within at least 1 point.
// True when the text had to be shortened.
bool paint_elided_label(ImDrawList& painter, float x, float y, std::string_view text, ImFont& font,
                        std::uint32_t colour, float max_width);

}  // namespace folionix::ui::widgets
