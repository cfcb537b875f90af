#pragma once

// Typesetting the text of XFA fields, draws and captions into boxes with the metrics of three
// standard-14 families, so that the page writer draws exactly what was measured. Helvetica's
// widths are its own; Times and Courier are derived from them by fixed factors.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"

namespace folionix::xfa {

enum class Typeface : std::uint8_t { Helvetica, Courier, Times };

// The box a text is laid out in: top-left corner, y growing downward.
struct TextBox {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

struct ParaStyle {
    std::optional<double> line_height;
    double margin_left = 0;
    double margin_right = 0;
    double space_above = 0;
    double space_below = 0;
    double indent = 0;  // of each paragraph's first line; only a positive one counts
    VAlign v_align = VAlign::Top;
    std::optional<HAlign> h_align;
};

struct FontStyle {
    double size = 10;
    Rgb colour;
    Typeface typeface = Typeface::Helvetica;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontStyle&) const = default;
};

// One run of text in one style, placed at the start of its baseline.
struct TextItem {
    std::string text;
    double size = 10;
    Rgb colour;
    Typeface typeface = Typeface::Helvetica;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double x = 0;
    double y = 0;
    bool operator==(const TextItem&) const = default;
};

struct TextLayout {
    std::vector<TextItem> runs;  // in reading order
    double height = 0;
};

// The text shown for a span's embedded reference (a field id).
using EmbedResolver = std::function<std::string(std::string_view id)>;

// Width in points: WinAnsi bytes (others as "?") over Helvetica's widths; Helvetica bold ×1.04,
// Times ×0.92 (bold ×0.96), Courier 0.6 × size a character.
double text_width(std::string_view text, double size, Typeface typeface, bool bold);

// Breaks the text into lines of the box, cutting only after spaces (a word too long for a line
// between characters), and places them by the paragraph settings. Never fails.
TextLayout layout_text(const RichText& text, const TextBox& box, const ParaStyle& para,
                       const FontStyle& font, const EmbedResolver& resolve);

// The height the text needs at that width, laid out from the top.
double text_height(const RichText& text, double width, ParaStyle para, const FontStyle& font,
                   const EmbedResolver& resolve);

// A plain text as paragraphs, one at every line break (empty ones kept).
RichText split_lines(std::string_view text);

// Courier for mono families, Times for serif ones, else Helvetica.
Typeface typeface_for_family(std::string_view family);

}  // namespace folionix::xfa
