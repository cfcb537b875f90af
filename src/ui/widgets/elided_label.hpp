#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/theme/interface_fonts.hpp"

// Measuring one line of text, and one line cut to a width and ended with "…", for names and
// details in lists.
namespace folionix::ui::widgets {

// Width in points of the text laid out on one line, without wrapping.
float text_width(std::string_view text, const ImFont& font, float points);
float text_width(std::string_view text, theme::FontFamily family, float points);

// Width of a text in the font being painted with.
using MeasureText = std::function<float(std::string_view)>;

// At most this many characters of a text are shown before the ellipsis is added.
inline constexpr std::size_t elided_character_limit = 160;

// The text when it has at most 160 characters and fits `max_width`; else its longest start, cut
// between characters, that fits with "…" after it (at most 159 characters of a longer text);
// else "…" alone when that fits; else nothing. A width that is not a finite number above 0
// shows nothing. A width equal to the text's counts as fitting.
std::string elide_to_width(std::string_view text, float max_width, const MeasureText& measure);

struct ElidedLabel {
    ImVec2 min;  // the painted text's rectangle
    ImVec2 max;
    bool shortened = false;  // the text did not show whole
};

// Paints the elided text with its left edge at x and its vertical centre at y, in the font at
// its own size and the colour (ImGui's packed form) at full opacity. Nothing is drawn more than
// 14 points above or below y, nor right of x + max_width, whatever the font.
ElidedLabel elided_label_at(ImDrawList& painter, float x, float y, std::string_view text,
                            ImFont& font, std::uint32_t colour, float max_width);

// One line of text as a file list shows a name or a path: the whole text when it fits
// `max_width` (a negative width counts as 0), else its longest start, cut between any two
// characters, that fits with "…" after it, else "…" alone. No cap on the text's length.
std::string elided_line(std::string_view text, float max_width, const MeasureText& measure);

// Paints elided_line's text with its left edge at x and its vertical centre at y, in the font at
// its own size and the colour (ImGui's packed form) at full opacity.
void paint_elided_label(ImDrawList& painter, float x, float y, std::string_view text,
                        ImFont& font, std::uint32_t colour, float max_width);

// One caption of a list row, painted as `elided_label_at` does but cut by the width alone (a
// long caption that fits shows whole), in a width of at least one point, so a row squeezed to
// nothing still reports its caption as cut. True when the text had to be shortened (or could
// not be shown at all).
bool paint_text(ImDrawList& painter, std::string_view text, ImFont& font, std::uint32_t colour,
                float x, float centre_y, float max_width);
// The same at `points` (a face is baked at a few sizes only; a small badge draws a nearby
// face smaller).
bool paint_text(ImDrawList& painter, std::string_view text, ImFont& font, float points,
                std::uint32_t colour, float x, float centre_y, float max_width);

}  // namespace folionix::ui::widgets
