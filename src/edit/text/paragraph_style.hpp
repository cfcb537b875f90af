// The formatting a paragraph rewrite applies, and what the rewrite reports back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "edit/error.hpp"
#include "edit/text/standard_font_choice.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

enum class ParagraphAlign : std::uint8_t { Auto, Left, Center, Right, Justify };

struct StandardFontChoice {
    StandardFamily family = StandardFamily::Helvetica;
    bool bold = false;
    bool italic = false;

    bool operator==(const StandardFontChoice&) const = default;
};

// Formatting of part of a paragraph, over byte offsets into the text being written.
struct StyleRange {
    std::optional<double> font_size;
    std::optional<Rgb> color;
    std::optional<double> char_spacing;      // page units
    std::optional<double> horizontal_scale;  // percent
    std::optional<std::string> font_resource;
    std::size_t start = 0;
    std::size_t end = 0;
    std::optional<StandardFontChoice> standard_font;
    std::optional<bool> underline;

    // Every field equal; doubles by ==, so a NaN never equals.
    bool eq(const StyleRange& other) const;
};

// Formatting of a whole paragraph; an absent field leaves that property as the page has it.
struct ParagraphStyle {
    std::optional<double> font_size;  // page units
    std::optional<Rgb> color;
    std::optional<double> line_spacing;               // multiple of the font size
    std::optional<double> char_spacing;               // page units
    std::optional<double> horizontal_scale;           // percent
    std::optional<std::pair<double, double>> offset;  // page space
    std::optional<double> width;                      // page units
    std::optional<Rgb> cover_color;
    std::vector<StyleRange> ranges;
    std::optional<std::string> font_resource;
    std::optional<StandardFontChoice> standard_font;
    std::optional<bool> bold;
    std::optional<bool> underline;
    std::optional<ParagraphAlign> align;  // absent: the alignment the lines show

    // Every field equal; doubles by ==, so a NaN never equals; ranges element by element.
    bool eq(const ParagraphStyle& other) const;
};

// How the lines written relate to the rest of the paragraph on the page, when only some of its
// lines are set again. None of this is formatting: the defaults write the whole paragraph.
struct RewriteHints {
    // The lines written are followed by more of the paragraph: a justified one's last line
    // reaches the edge too.
    bool paragraph_continues = false;
    // A justified line may take a word by narrowing its word spaces, down to a bound, before
    // the word goes to the next line.
    bool spaces_may_shrink = false;
    // The word spacing a justified paragraph's ragged last line is set at; else read from the
    // lines written.
    std::optional<double> last_line_spacing;
    // The lines written stay where the page has them.
    bool lines_in_place = false;
};

// Nothing was written: the text and style asked for are the paragraph's own.
struct ParagraphUnchanged {};

// The paragraph was written; names the last fallback face (a standard-14 BaseFont name or a
// fallback face's name) that had to draw a character no other font could, if any.
struct ParagraphRewritten {
    std::optional<std::string> last_fallback_face;
};

using RewriteResult = Result<std::variant<ParagraphUnchanged, ParagraphRewritten>>;

}  // namespace folionix::edit
