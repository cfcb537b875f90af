/*
 * Splits a field's text at its line feeds into lines in drawing order, then finds where the caret
 * stands among them. `field_caret` relies on the character offsets set by `field_lines`, so both
 * must be given the same text. Positions count characters and become byte offsets only to slice
 * the text.
 */
#include "ui/text/field_display.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "ui/bidi/bidi_display.hpp"

namespace folionix::ui::text {

namespace {

// Byte offset of character `index` of `text`, or its size when it has fewer.
std::size_t byte_of(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < text.size(); ++n)
        pos += base::next_utf8(text, pos).length;
    return pos;
}

}  // namespace

std::vector<FieldLine> field_lines(std::string_view text) {
    std::vector<FieldLine> lines;
    std::size_t characters = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        const bidi::Analysis analysis(line);
        FieldLine out;
        out.right_to_left =
            !analysis.paragraphs().empty() && analysis.paragraphs().front().right_to_left;
        out.drawn = bidi::as_drawn(line);
        out.start = characters;
        for (std::size_t p = 0; p < line.size(); p += base::next_utf8(line, p).length)
            ++out.length;
        // The line feed counts as a character: for "ab\ncd" the second line starts at 3, and
        // cursor 2 still belongs to the first.
        characters += out.length + 1;
        lines.push_back(std::move(out));
        // A feed at the very end doesn't stop here, so one more, empty line follows.
        if (end == text.size()) break;
        pos = end + 1;
    }
    return lines;
}

FieldCaret field_caret(std::string_view text, const std::vector<FieldLine>& lines,
                       std::size_t cursor, const MeasureLine& measure) {
    FieldCaret caret;
    if (lines.empty()) return caret;
    while (caret.line + 1 < lines.size() && lines[caret.line + 1].start <= cursor) ++caret.line;
    const FieldLine& line = lines[caret.line];
    const std::size_t from = byte_of(text, line.start);
    const std::size_t at = byte_of(text, line.start + std::min(cursor - line.start, line.length));
    const std::string_view before = text.substr(from, at - from);
    if (!line.right_to_left) {
        caret.x = measure(bidi::as_drawn(before));
        return caret;
    }
    caret.x = std::max(measure(line.drawn) - measure(bidi::as_drawn(before)), 0.0f);
    return caret;
}

}  // namespace folionix::ui::text
