#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The arithmetic of the text typed in place over a page: the Fill & Sign text entry, the content
// editor's text box and the paragraph being edited.
namespace folionix::ui::canvas {

// --- Fill & Sign text entry ---

// The text being typed where the Fill & Sign text tool clicked; one per tab.
struct FillTextEntry {
    std::string text;
    std::uint64_t page = 0;
    engine::Point at;  // page space, y upward
    double size = 12;  // of the mark, points
    bool focus_request = true;
};

// Interface points per page point of a laid-out page: its screen width over its width in
// points (at least 1 point).
float page_scale(float screen_width, float page_width);

inline constexpr float fill_text_min_font = 8;
inline constexpr float fill_text_min_width = 60;
inline constexpr float fill_text_max_width = 600;
float fill_text_font(double size, float scale);
// Grows with the text (Unicode characters, at least 8 counted) within 60 to 600 points.
float fill_text_width(std::string_view text, double size, float scale);

// --- Content editor text box ---

inline constexpr float text_box_min_font = 1;
inline constexpr float text_box_max_font = 300;
float text_box_font(double size, float scale);
// The box after typing: never narrower than when it opened, never past the page's right edge
// (at least 1 point wide), as tall as its lines at 1.2 times the size; its top stays.
// `needed` is the text's width plus room, in points. Rectangles are x0, y0, x1, y1, y upward.
std::array<double, 4> grown_text_box(const std::array<double, 4>& opened, double top,
                                     double needed, double page_width, double size,
                                     std::size_t lines);

// The box's rectangle for its text: an existing item retyped back to its text keeps the place
// it had; otherwise the box grows to `needed` (the widest line plus room, points) and to its
// line count after wrapping, as grown_text_box does.
std::array<double, 4> text_box_rect(const std::array<double, 4>& opened, bool back_to_initial,
                                    double needed, double page_width, double size,
                                    std::size_t lines);
// The width of one line of a text box in the font it is written in, points: the box's own font
// file when it maps the line, else the standard face of its family and cut.
double text_box_line_width(const engine::AddedItemSpec& style, std::string_view line);
// The number of lines of the text wrapped at `width` points (words kept whole), at least 1.
std::size_t wrapped_line_count(std::string_view text, double width,
                               const std::function<double(std::string_view)>& measure);
// The first character of a text box's text that its fonts can't draw: a font file of the box's
// own draws what its character map has, the standard face what WinAnsi encodes, the built-in
// Thai, Arabic and Hebrew faces the letters they have, and an installed face covering the whole text
// (not for right-to-left or Thai text in a standard face) draws everything. Line breaks are
// never reported.
std::optional<char32_t> text_box_undrawable(std::string_view text, const engine::SharedBytes& font);

// A standard-face text that no one installed face draws whole: the face that draws the most of
// it from its start, and the first character that face lacks. None when some face draws it all,
// or none draws even its first character (the standard faces' own refusal stands then).
struct LackingFace {
    char32_t c = 0;
    std::string family;
    bool operator==(const LackingFace&) const = default;
};
std::optional<LackingFace> text_box_lacking_face(std::string_view text);
// The refusal for such a text, naming the face and the character it lacks, translated.
std::string text_box_lacking_face_message(const LackingFace& lacking);

// --- Paragraph being edited ---

// Screen width over page width (a page width of at most 0.01 counts as 0.01), at least 0.01.
float paragraph_scale(float screen_width, float page_width);
// The font size on screen, 1 to 300 points; mixed runs bring it down to half their smallest
// size when that is smaller.
float paragraph_font_pixels(double font_size, float scale, std::optional<double> smallest_run);
// A colour component 0..1 as a byte, clamped and rounded.
std::uint8_t colour_byte(double component);
// The backdrop under an edited paragraph: white, or #262626 when that dark grey contrasts
// better with the text (RGB bytes of the text colour).
std::array<std::uint8_t, 3> paragraph_backdrop(const std::array<std::uint8_t, 3>& text);
// The caret in an edited paragraph: black for text of relative luminance below one half, white
// otherwise, so that it stands out on the backdrop that text is given.
std::array<std::uint8_t, 3> caret_colour(const std::array<std::uint8_t, 3>& text);
// How far outside a paragraph's outline the pointer shows that the box can be moved, points.
inline constexpr float paragraph_move_reach = 6;
// Whether the point lies in the band just outside the outline (within `paragraph_move_reach`
// of it, not inside it).
bool in_paragraph_move_band(const ScreenRect& outline, ScreenPoint at);

}  // namespace folionix::ui::canvas

namespace folionix::ui::content {

// "The PDF text fonts can't draw “{c}” ({code}). Choose supported text.", translated.
std::string undrawable_char_message(char32_t c);

}  // namespace folionix::ui::content
