#include "edit/objects/text_box_layout.hpp"

#include <algorithm>
#include <cmath>

#include "fonts/font_program.hpp"
#include "fonts/text_width.hpp"

namespace folionix::edit {
namespace {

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

void break_paragraph(const AddedText& text, std::string_view paragraph, double wrap_width,
                     std::vector<std::string>& lines) {
    std::string line;
    bool empty = true;
    for (std::string_view word : split_on(paragraph, ' ')) {
        if (empty) {
            // Spaces at the start of a line vanish; a word is never refused on an empty line.
            if (word.empty())
                continue;
            line = std::string(word);
            empty = false;
            continue;
        }
        std::string candidate = line + " " + std::string(word);
        if (line_width(text, candidate) <= wrap_width) {
            line = std::move(candidate);
            continue;
        }
        lines.push_back(std::move(line));
        line = std::string(word);
    }
    lines.push_back(std::move(line));
}

}  // namespace

int standard_width_row(const AddedText& text) {
    const int family = text.family <= 2 ? text.family : 2;
    return 4 * family + 2 * (text.italic ? 1 : 0) + (text.bold ? 1 : 0);
}

double standard_width(const AddedText& text, std::string_view line) {
    return fonts::standard_text_width(standard_width_row(text), line, text.size);
}

double line_width(const AddedText& text, std::string_view line) {
    if (text.font)
        return fonts::font_covers_text(*text.font, line, text.size).value_or(0);
    return standard_width(text, line);
}

std::vector<std::string> text_box_lines(const AddedText& text) {
    const double wrap_width = std::max(std::fabs(text.x1 - text.x0), text.size);
    std::vector<std::string> lines;
    for (std::string_view paragraph : split_on(text.text, '\n'))
        break_paragraph(text, paragraph, wrap_width, lines);
    return lines;
}

std::array<double, 4> text_box_bounds(const AddedText& text) {
    const double left = std::min(text.x0, text.x1);
    const double right = std::max(text.x0, text.x1);
    const double top = std::max(text.y0, text.y1);
    const std::size_t count = std::max<std::size_t>(text_box_lines(text).size(), 1);
    return {left, top - 1.2 * text.size * static_cast<double>(count), right, top};
}

double widest_line_width(const AddedText& text) {
    double widest = 0;
    for (std::string_view line : split_on(text.text, '\n')) {
        const double width = line_width(text, line);
        if (!std::isnan(width))
            widest = std::max(widest, width);
    }
    return widest;
}

}  // namespace folionix::edit
