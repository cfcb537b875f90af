#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/commands/edit_records.hpp"
#include "ui/text/paragraph_preview.hpp"

// The style change a paragraph's format panel holds, as the paragraph edit applies it.
namespace folionix::ui::text_format {

// What the format panel shows for the paragraph being edited, and what it showed when the
// paragraph was opened. Font names are empty while the page's own font is kept.
// The paragraph-wide options of the tools panel; the defaults keep what the page has.
struct ParagraphOptions {
    bool underline = false;
    double line_spacing = 0;        // multiple of the font size; 0 keeps the page's
    double char_spacing = 0;        // points
    double horizontal_scale = 100;  // percent
    bool operator==(const ParagraphOptions&) const = default;
};

struct FormatSnapshot {
    std::string initial_font;
    std::string font;
    edit_text::ParagraphStyle initial;
    edit_text::ParagraphStyle current;
    ParagraphOptions initial_options;
    ParagraphOptions options;
    // 0 left, 1 centre, 2 right, 3 justify; none while the paragraph keeps its own.
    std::optional<std::uint8_t> initial_alignment;
    std::optional<std::uint8_t> alignment;
    // The selected characters (byte offsets into the paragraph's text, end excluded), when only
    // part of the paragraph is selected, and text that takes their place.
    std::optional<std::pair<std::size_t, std::size_t>> selection;
    std::optional<std::string> replacement;
};

// Only what differs from the opened paragraph: font, size, colour, alignment and the options. A
// change of the bold or italic flag or of the family chooses the standard face of the new style.
// With part of the paragraph selected, what can differ from one character to the next (size,
// colour, face, underline, the two spacings across the line, the replacement) goes into one range
// over the selection; line spacing, alignment and the font stay the whole paragraph's.
engine::ParagraphEdit text_edit_changes(const FormatSnapshot& snapshot);

// The change worth applying, or none when the font is the same and nothing else differs.
std::optional<engine::ParagraphEdit> changed_style_patch(FormatSnapshot snapshot);

}  // namespace folionix::ui::text_format
