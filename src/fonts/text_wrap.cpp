/*
 * Splits text into paragraphs at hard breaks, then fills lines word by word, measuring in whole
 * Helvetica units and scaling only to compare with the width. The Wrapper appends finished lines
 * to the caller's vector, while the line being built and its unit count travel together between
 * paragraph and place_word and must be reset together.
 */
#include "fonts/text_wrap.hpp"

#include <unicode/uchar.h>

#include <cmath>
#include <cstdint>

#include "cos/utf8.hpp"
#include "fonts/standard_font_tables.hpp"
#include "fonts/winansi.hpp"

namespace folionix::fonts {

namespace {

// Only the measure substitutes: a tab counts as a space and a character without a WinAnsi byte as
// a question mark, but the emitted line keeps the original character.
std::uint32_t char_units(char32_t c) {
    if (c == U'\t') {
        c = U' ';
    }
    const std::uint8_t b = winansi_byte(c).value_or('?');
    return HELVETICA_WIDTHS[b];
}

bool is_space(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

struct Wrapper {
    double size;
    double width;
    bool soft;
    std::vector<std::string>& lines;

    bool fits(std::uint64_t units) const {
        return static_cast<double>(units) * size / 1000.0 <= width;
    }

    void emit(const std::u32string& line) {
        std::string out;
        for (char32_t c : line) {
            cos::utf8::append(out, c);
        }
        lines.push_back(std::move(out));
    }

    void paragraph(const std::u32string& text) {
        // With a size or width that is not finite, fits could not give a useful answer, so the
        // paragraph goes out whole.
        if (!soft) {
            emit(text);
            return;
        }
        std::u32string line;
        std::uint64_t line_units = 0;
        bool any_line = false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t word_start = pos;
            while (word_start < text.size() && is_space(text[word_start])) {
                ++word_start;
            }
            if (word_start == text.size()) {
                break;  // trailing white space is dropped
            }
            std::size_t word_end = word_start;
            while (word_end < text.size() && !is_space(text[word_end])) {
                ++word_end;
            }
            // Leading white space of the paragraph stays with its first line.
            const bool keep_gap = !line.empty() || !any_line;
            std::uint64_t gap_units = 0;
            if (keep_gap) {
                for (std::size_t i = pos; i < word_start; ++i) {
                    gap_units += char_units(text[i]);
                }
            }
            std::uint64_t word_units = 0;
            for (std::size_t i = word_start; i < word_end; ++i) {
                word_units += char_units(text[i]);
            }
            if (keep_gap && fits(line_units + gap_units + word_units)) {
                line.append(text, pos, word_end - pos);
                line_units += gap_units + word_units;
            } else {
                // If the very first word does not fit together with the leading white space, there
                // is no line to emit and that white space is dropped as well.
                if (!line.empty()) {
                    emit(line);
                    any_line = true;
                    line.clear();
                    line_units = 0;
                }
                place_word(text.substr(word_start, word_end - word_start), line, line_units,
                           any_line);
            }
            pos = word_end;
        }
        // An empty or all-blank paragraph has emitted nothing so far, so it gives one empty line
        // here.
        if (!line.empty() || !any_line) {
            emit(line);
        }
    }

    // Puts a word on fresh lines, split wherever it is wider than a line.
    void place_word(const std::u32string& word, std::u32string& line, std::uint64_t& line_units,
                    bool& any_line) {
        // The last piece stays in line without being emitted, so the next word can still join it.
        // At size 10 and width 12 a line holds 1200 units: in "aaa", at 556 each, two letters make
        // 1112, the third would make 1668, so "aa" is emitted and "a" remains.
        for (char32_t c : word) {
            const std::uint32_t units = char_units(c);
            if (!line.empty() && !fits(line_units + units)) {
                emit(line);
                any_line = true;
                line.clear();
                line_units = 0;
            }
            line.push_back(c);
            line_units += units;
        }
    }
};

}  // namespace

std::vector<std::string> wrap_text_helvetica(std::string_view text, double size, double width) {
    std::vector<std::string> lines;
    Wrapper wrapper{size, width, std::isfinite(size) && std::isfinite(width), lines};
    std::u32string paragraph;
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        pos += step.length;
        if (step.code_point == U'\r' || step.code_point == U'\n') {
            wrapper.paragraph(paragraph);
            paragraph.clear();
            if (step.code_point == U'\r' && pos < text.size() && text[pos] == '\n') {
                ++pos;
            }
            continue;
        }
        paragraph.push_back(step.code_point);
    }
    // What follows the last break is a paragraph even when empty, which gives an empty text its
    // one line.
    wrapper.paragraph(paragraph);
    return lines;
}

}  // namespace folionix::fonts
