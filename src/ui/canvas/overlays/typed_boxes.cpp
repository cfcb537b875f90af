/*
 * Works out sizes, colours, wrapping and refusals for text typed in place over a page, and turns a
 * finished paragraph edit into an engine edit. Sizes start in page points and are multiplied by a
 * scale from page_scale or paragraph_scale to reach the screen. For a text box,
 * text_box_line_width can measure its lines, wrapped_line_count counts them and text_box_rect
 * makes the rectangle. The functions keep no state between calls; the paragraph ones read the
 * EditState they are given.
 */
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/objects/text_font.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/font_program.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/name_table.hpp"
#include "fonts/unicode_cmap.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/text/style_patch.hpp"
#include "ui/text/quoted_character.hpp"

#include <fmt/format.h>

namespace folionix::ui::canvas {

namespace {

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, i);
        // Steps at least one byte, so a zero-length step can't stall the loop.
        i += std::max<std::size_t>(step.length, 1);
        ++n;
    }
    return n;
}

// Undoes the sRGB curve, because luminance must be summed from linear light.
double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const std::array<std::uint8_t, 3>& rgb) {
    return 0.2126 * linear(rgb[0] / 255.0) + 0.7152 * linear(rgb[1] / 255.0) +
           0.0722 * linear(rgb[2] / 255.0);
}

// Runs from 1 for equal luminances to 21 for black against white (1.05 / 0.05); the order of the
// arguments doesn't matter.
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

float page_scale(float screen_width, float page_width) {
    return screen_width / std::max(page_width, 1.0f);
}

float fill_text_font(double size, float scale) {
    return std::max(static_cast<float>(size) * scale, fill_text_min_font);
}

float fill_text_width(std::string_view text, double size, float scale) {
    // At size 12 and scale 1, three characters count as eight and give 57.6, raised to the 60
    // minimum; twenty give 144.
    const double chars = static_cast<double>(std::max<std::size_t>(char_count(text), 8));
    const double width = size * chars * 0.6 * scale;
    return std::clamp(static_cast<float>(width), fill_text_min_width, fill_text_max_width);
}

float text_box_font(double size, float scale) {
    return std::clamp(static_cast<float>(size) * scale, text_box_min_font, text_box_max_font);
}

std::array<double, 4> grown_text_box(const std::array<double, 4>& opened, double top,
                                     double needed, double page_width, double size,
                                     std::size_t lines) {
    const double x0 = opened[0];
    const double opening = opened[2] - opened[0];
    // The page edge is applied last and wins over the opening width. A box opened from x 100 to
    // 250 that needs 200 on a page 280 wide ends at 280, not 300.
    const double right = x0 + std::min(std::max(needed, opening), std::max(page_width - x0, 1.0));
    const double bottom = top - size * 1.2 * static_cast<double>(std::max<std::size_t>(lines, 1));
    return {x0, bottom, right, top};
}

std::array<double, 4> text_box_rect(const std::array<double, 4>& opened, bool back_to_initial,
                                    double needed, double page_width, double size,
                                    std::size_t lines) {
    if (back_to_initial) return opened;
    return grown_text_box(opened, opened[3], needed, page_width, size, lines);
}

// The measure decides the units, so it must return widths in the same unit as `width`. Each
// newline starts a line of its own, even an empty one, so "a\n" counts as two.
std::size_t wrapped_line_count(std::string_view text, double width,
                               const std::function<double(std::string_view)>& measure) {
    std::size_t lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Greedy by words: a word that does not fit after others starts a new line.
        std::size_t count = 1;
        std::size_t line_start = 0;
        std::size_t word = 0;
        while (word < line.size()) {
            std::size_t next = line.find(' ', word);
            next = next == std::string_view::npos ? line.size() : next;
            // The second test leaves a word that begins a line where it is, however wide, so an
            // overlong word adds no line by itself. With one unit per character and width 5, "aa
            // bb cc" keeps "aa bb" (5) together and breaks before "cc", giving 2.
            if (next > line_start && word > line_start &&
                measure(line.substr(line_start, next - line_start)) > width) {
                ++count;
                line_start = word;
            }
            word = next + 1;
        }
        lines += count;
        if (end == text.size()) break;
        start = end + 1;
    }
    return std::max<std::size_t>(lines, 1);
}

double text_box_line_width(const engine::AddedItemSpec& style, std::string_view line) {
    if (style.font) {
        if (const auto width = fonts::font_covers_text(*style.font, line, style.size)) return *width;
    }
    // The standard faces' rows: Helvetica, Times, Courier, each upright, bold, italic, both.
    const int family = std::min<int>(style.family, 2);
    // Four rows per family, with bold adding 1 and italic 2: bold Times is row 5, bold italic
    // Courier row 11.
    const int row = 4 * family + 2 * (style.italic ? 1 : 0) + (style.bold ? 1 : 0);
    return fonts::standard_text_width(row, line, style.size);
}

std::optional<char32_t> text_box_undrawable(std::string_view text, const engine::SharedBytes& font) {
    // One reading of the font's map answers for the whole text in the usual case.
    if (font && folionix::fonts::font_maps_text(*font, text)) return std::nullopt;
    edit::AddedText box;
    box.text = std::string(text);
    box.font = font;
    const std::optional<char32_t> undrawn = edit::first_undrawable_char(box);
    // Right-to-left and Thai text in a standard face keeps the built-in faces; anything else
    // is written in an installed face that covers the whole text, when there is one.
    if (!undrawn || (!font && folionix::fonts::needs_shaping(text))) return undrawn;
    std::string drawn(text);
    // Line breaks aren't drawn, so they must not count against a face that covers all the rest.
    std::erase_if(drawn, [](char c) { return c == '\n' || c == '\r'; });
    folionix::fonts::FaceRequest request;
    if (font) {
        // The writer looks for the font's own family; a font without one stays as it is.
        const auto names = folionix::fonts::family_name(*font);
        if (!names) return undrawn;
        request.family = names->family;
    }
    // The face has to cover the whole text, not just the character found above.
    if (folionix::fonts::fallback_face(request, drawn)) return std::nullopt;
    return undrawn;
}

std::optional<LackingFace> text_box_lacking_face(std::string_view text) {
    // Held as code points, so that a start of any length never cuts a UTF-8 sequence in half.
    std::vector<char32_t> drawn;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = base::next_utf8(text, pos);
        pos += step.length;
        if (step.code_point != '\n' && step.code_point != '\r') drawn.push_back(step.code_point);
    }
    const auto start = [&](std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) base::append_utf8(out, drawn[i]);
        return out;
    };
    const auto face_for = [&](std::size_t count) {
        return folionix::fonts::fallback_face(folionix::fonts::FaceRequest{}, start(count));
    };
    // Past this line one character has a face and the full text has none, which the halving relies
    // on. The empty test must come first, as face_for(1) reads drawn[0].
    if (drawn.empty() || face_for(drawn.size()) || !face_for(1)) return std::nullopt;
    // A face that draws a longer start draws every shorter one: the longest drawn start is
    // found by halving, a few lookups however long the text.
    std::size_t drawn_start = 1;
    std::size_t undrawn_start = drawn.size();
    // A face exists for drawn_start characters and none for undrawn_start, throughout. With ten
    // characters of which six can be drawn, the pair goes (1, 10), (5, 10), (5, 7), (6, 7) and
    // stops.
    while (undrawn_start - drawn_start > 1) {
        const std::size_t middle = drawn_start + (undrawn_start - drawn_start) / 2;
        (face_for(middle) ? drawn_start : undrawn_start) = middle;
    }
    // The count of drawn characters is also the index of the first one lacking, and it stays below
    // the size. The lookup is repeated for the family name; it already succeeded for this count.
    return LackingFace{drawn[drawn_start], face_for(drawn_start)->family};
}

std::string text_box_lacking_face_message(const LackingFace& lacking) {
    const std::string code = text::character_code(lacking.c);
    // A character the interface can't draw itself is named by its code alone, as showing it would
    // tell the reader nothing.
    if (!text::interface_draws_character(lacking.c)) {
        return i18n::fill_placeholders(
            i18n::tr("No installed font draws all of this text: {face} draws its start but not "
                     "{code}. Put that part in a box of its own, or choose supported text."),
            {{"face", lacking.family}, {"code", code}});
    }
    std::string shown;
    base::append_utf8(shown, lacking.c);
    return i18n::fill_placeholders(
        i18n::tr("No installed font draws all of this text: {face} draws its start but not "
                 "“{c}” ({code}). Put that part in a box of its own, or choose supported text."),
        {{"face", lacking.family}, {"c", shown}, {"code", code}});
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::content {

std::string undrawable_char_message(char32_t c) {
    const std::string code = text::character_code(c);
    if (!text::interface_draws_character(c)) {
        return i18n::fill_placeholders(
            i18n::tr("The PDF text fonts can't draw {code}. Choose supported text."),
            {{"code", code}});
    }
    std::string shown;
    base::append_utf8(shown, c);
    return i18n::fill_placeholders(
        i18n::tr("The PDF text fonts can't draw “{c}” ({code}). Choose supported text."),
        {{"c", shown}, {"code", code}});
}

}  // namespace folionix::ui::content

namespace folionix::ui::canvas {

float paragraph_scale(float screen_width, float page_width) {
    return std::max(screen_width / std::max(page_width, 0.01f), 0.01f);
}

float paragraph_font_pixels(double font_size, float scale, std::optional<double> smallest_run) {
    float pixels = std::clamp(static_cast<float>(font_size) * scale, 1.0f, 300.0f);
    if (smallest_run) {
        // At size 12 and scale 2 the text is 24; a smallest run of 8 gives 8 * 2 * 0.5 = 8 and
        // brings it down to that, while a run of 30 leaves 24.
        pixels = std::min(pixels,
                          std::clamp(static_cast<float>(*smallest_run) * scale * 0.5f, 1.0f, 300.0f));
    }
    return pixels;
}

std::uint8_t colour_byte(double component) {
    // NaN would pass through the clamps, and converting it to an integer is undefined. Infinity
    // becomes 0 here as well, not 255; an ordinary 0.5 rounds to 128.
    if (!std::isfinite(component)) component = 0;
    return static_cast<std::uint8_t>(
        std::clamp(std::round(std::clamp(component, 0.0, 1.0) * 255), 0.0, 255.0));
}

std::array<std::uint8_t, 3> paragraph_backdrop(const std::array<std::uint8_t, 3>& text) {
    constexpr std::array<std::uint8_t, 3> white{255, 255, 255};
    constexpr std::array<std::uint8_t, 3> dark{0x26, 0x26, 0x26};
    const double l = luminance(text);
    // 1.0 is the luminance of white, and a tie goes to white. Black text gets white (21 against
    // about 1.4), white text the dark grey (1 against about 15).
    return contrast(l, 1.0) >= contrast(l, luminance(dark)) ? white : dark;
}

std::array<std::uint8_t, 3> caret_colour(const std::array<std::uint8_t, 3>& text) {
    if (luminance(text) < 0.5) return {0, 0, 0};
    return {255, 255, 255};
}

bool in_paragraph_move_band(const ScreenRect& outline, ScreenPoint at) {
    const float r = paragraph_move_reach;
    const ScreenRect reach{{outline.min.x - r, outline.min.y - r},
                           {outline.max.x + r, outline.max.y + r}};
    // For an outline from x 100 to 200, a point level with it at 204 is in the band, one at 207 is
    // not.
    return reach.contains(at) && !outline.contains(at);
}

std::optional<engine::EditOp> paragraph_commit(const EditState& editing) {
    // Characters still selected with their own change pending go as a range over them.
    if (auto selected = selection_commit(editing))
        return selected;
    std::optional<engine::ParagraphEdit> style =
        text_format::changed_style_patch(format_snapshot(editing));
    std::string text = edit_text::join_paragraph_lines(editing.text);
    // Compared again after joining, so lines broken differently that join to the same paragraph
    // are no change.
    const bool same_text =
        editing.text == editing.initial || text == edit_text::join_paragraph_lines(editing.initial);
    // Text of nothing but white space sends no edit, even when the style changed.
    if ((same_text && !style) || base::trim_white_space(text).empty()) return std::nullopt;
    // The text goes along even when only the style changed, and an unchanged style goes as an
    // empty ParagraphEdit.
    return engine::EditOp{engine::EditOp::EditParagraph{std::move(style).value_or(engine::ParagraphEdit{}),
                                                        std::move(text), editing.page, editing.block}};
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::edit_text {

// Compares the text as typed, without joining its lines, so true doesn't promise that
// paragraph_commit returns an edit: text cleared to white space counts as changed here.
bool edit_changed(const std::optional<canvas::EditState>& editing) {
    // The change set decides, as it does for what a commit sends.
    return editing && (editing->text != editing->initial ||
                       text_format::changed_style_patch(canvas::format_snapshot(*editing)).has_value());
}

}  // namespace folionix::ui::edit_text
