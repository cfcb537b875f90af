/*
 * Breaks the text of a box into lines and measures them. wrap_text_box splits the text at newlines
 * and picks a way to break each paragraph by its script: between clusters for Thai, otherwise at
 * spaces, with a width function suited to the text. The bounds are derived from the same wrapping,
 * so their height follows the number of lines and not the stored rectangle.
 */
#include "edit/objects/text_box_layout.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "edit/objects/text_font.hpp"
#include "fonts/font_program.hpp"
#include "fonts/text_width.hpp"

namespace folionix::edit {
namespace {

// Neighbouring separators give empty pieces, and an empty text gives one empty piece: "a  b" split
// at spaces is "a", "", "b". This keeps blank paragraphs and repeated spaces.
std::vector<std::string_view> split_on(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool contains_any(std::string_view text, bool (*test)(char32_t)) {
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (test(step.code_point))
            return true;
        // Advances by at least one byte, so a step of length 0 can't stall the loop.
        pos += std::max<std::size_t>(step.length, 1);
    }
    return false;
}

bool right_to_left_script(char32_t c) {
    return (c >= 0x0591 && c <= 0x05F4) || (c >= 0xFB1D && c <= 0xFB4F) ||
           (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x0870 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

bool thai_script(char32_t c) {
    return c >= 0x0E00 && c <= 0x0E7F;
}

// Greedy filling: with a wrap width of 50, a space of 5 and three words of 20, the first two take
// 45 and the third, which would reach 70, starts a new line. A single word wider than the wrap
// width stays whole and overflows.
template <typename Width>
void break_at_spaces(std::string_view paragraph, double wrap_width, bool right_to_left,
                     Width&& width, std::vector<TextBoxLine>& lines) {
    const double space = width(" ");
    std::string line;
    double line_width = 0;
    for (std::string_view word : split_on(paragraph, ' ')) {
        // Spaces at the start of a line vanish; a word is never refused on an empty line.
        if (line.empty()) {
            line = std::string(word);
            line_width = width(word);
            continue;
        }
        const double word_width = width(word);
        if (line_width + space + word_width <= wrap_width) {
            line += ' ';
            line += word;
            line_width += space + word_width;
            continue;
        }
        lines.push_back(TextBoxLine{std::move(line), right_to_left});
        line = std::string(word);
        line_width = word_width;
    }
    // Pushed even when empty, so a blank paragraph still takes up a line.
    lines.push_back(TextBoxLine{std::move(line), right_to_left});
}

// Thai: the planned line's characters and clusters packed until the next would pass the width.
bool break_between_clusters(const AddedText& text, std::string_view paragraph, double wrap_width,
                            std::vector<TextBoxLine>& lines) {
    // A failed plan returns before `lines` is touched, so the caller can break the same paragraph
    // at spaces without leftovers.
    const auto plan = plan_line(text, paragraph, false);
    if (!plan)
        return false;
    std::string line;
    double line_width = 0;
    const auto add = [&](std::string_view unit, double width) {
        // A unit wider than the whole line is still placed on an empty one, which avoids pushing
        // empty lines ahead of it.
        if (!line.empty() && line_width + width > wrap_width) {
            lines.push_back(TextBoxLine{std::move(line), false});
            line.clear();
            line_width = 0;
        }
        line += unit;
        line_width += width;
    };
    for (const LineRun& run : plan->runs) {
        if (const auto* plain = std::get_if<PlainLineRun>(&run)) {
            for (std::size_t pos = 0; pos < plain->text.size();) {
                const base::Utf8Step step = base::next_utf8(plain->text, pos);
                // One character is taken at a time, with its full UTF-8 length, so a line never
                // ends inside a well-formed sequence.
                const std::string_view unit =
                    std::string_view(plain->text)
                        .substr(pos, std::max<std::size_t>(step.length, 1));
                add(unit, standard_width(text, unit));
                pos += unit.size();
            }
            continue;
        }
        for (const fonts::FallbackCluster& cluster : std::get<ShapedLineRun>(run).clusters)
            add(cluster.text, cluster.advance * text.size);
    }
    lines.push_back(TextBoxLine{std::move(line), false});
    return true;
}

}  // namespace

// Rows come in groups of four per family, with bold adding 1 and italic 2: family 1 in bold italic
// is row 7. Families above 2 share the rows of family 2.
int standard_width_row(const AddedText& text) {
    const int family = text.family <= 2 ? text.family : 2;
    return 4 * family + 2 * (text.italic ? 1 : 0) + (text.bold ? 1 : 0);
}

double standard_width(const AddedText& text, std::string_view line) {
    return fonts::standard_text_width(standard_width_row(text), line, text.size);
}

// With an embedded font, a line it gives no width for measures 0, so a zero result doesn't prove
// the line is empty.
double line_width(const AddedText& text, std::string_view line) {
    if (text.font)
        return fonts::font_covers_text(*text.font, line, text.size).value_or(0);
    return standard_width(text, line);
}

std::vector<TextBoxLine> wrap_text_box(const AddedText& text) {
    // The corners may come in either order, hence the absolute difference. The width is at least
    // one font size, so a box dragged to almost nothing still has a usable wrap width.
    const double wrap_width = std::max(std::fabs(text.x1 - text.x0), text.size);
    std::vector<TextBoxLine> lines;
    for (std::string_view paragraph : split_on(text.text, '\n')) {
        const bool bidi = contains_any(paragraph, right_to_left_script);
        const bool thai = contains_any(paragraph, thai_script);
        // A paragraph that mixes Thai with a right-to-left script skips this, because cluster
        // breaking plans and marks its lines as left to right only.
        if (thai && !bidi && break_between_clusters(text, paragraph, wrap_width, lines))
            continue;
        const bool right_to_left = bidi && paragraph_is_right_to_left(paragraph);
        // Plain text in a standard face is measured straight from the width table; the other
        // paragraphs go through measure_text, which is also told the direction.
        if (!bidi && !thai && !text.font) {
            break_at_spaces(
                paragraph, wrap_width, false,
                [&](std::string_view s) { return standard_width(text, s); }, lines);
            continue;
        }
        break_at_spaces(
            paragraph, wrap_width, right_to_left,
            [&](std::string_view s) { return measure_text(text, s, right_to_left); }, lines);
    }
    return lines;
}

std::vector<std::string> text_box_lines(const AddedText& text) {
    std::vector<std::string> texts;
    for (TextBoxLine& line : wrap_text_box(text))
        texts.push_back(std::move(line.text));
    return texts;
}

// The lower edge comes from the line count: a top of 700, size 10 and 3 lines give 664. It uses
// the same 1.2 line spacing as the drawing code, so a change to one needs the other.
std::array<double, 4> text_box_bounds(const AddedText& text) {
    const double left = std::min(text.x0, text.x1);
    const double right = std::max(text.x0, text.x1);
    const double top = std::max(text.y0, text.y1);
    const std::size_t count = std::max<std::size_t>(text_box_lines(text).size(), 1);
    return {left, top - 1.2 * text.size * static_cast<double>(count), right, top};
}

}  // namespace folionix::edit
