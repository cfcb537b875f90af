/*
 * Turns text into drawable lines in two stages: breaking works on byte ranges in reading order,
 * and only a finished range is reordered and its Arabic letters joined. `bidi_lines` analyses the
 * text once, hands each paragraph to `break_paragraph`, and reorders the ranges it gets back with
 * that same analysis, so they must index the very text it was built from. Cuts fall between UTF-8
 * characters, not inside them.
 */
#include "ui/text/bidi_lines.hpp"

#include <algorithm>
#include <optional>

#include "i18n/arabic_shaping.hpp"
#include "ui/bidi/bidi_display.hpp"

namespace folionix::ui::text {

namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6";

bool continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// `at` must lie before the end of the text, as the first step is unconditional.
std::size_t next_character(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && continuation_byte(text[at]))
        ++at;
    return at;
}

// Byte length of the first `limit` characters.
std::size_t first_characters(std::string_view text, std::size_t limit) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < limit && at < text.size(); ++n)
        at = next_character(text, at);
    return at;
}

struct Range {
    std::size_t start;
    std::size_t end;
};

// The longest start of [start, end) that fits, but at least one character.
std::size_t longest_fitting_end(std::string_view text, std::size_t start, std::size_t end,
                                float width, const MeasureLine& measure) {
    // Taking the first character unmeasured guarantees progress: the caller cuts here and starts
    // again, and would loop for good on a cut equal to `start`.
    std::size_t fit = next_character(text, start);
    for (std::size_t at = fit; at < end;) {
        const std::size_t next = next_character(text, at);
        if (measure(text.substr(start, next - start)) > width)
            break;
        fit = next;
        at = next;
    }
    return std::min(fit, end);
}

std::vector<Range> break_paragraph(std::string_view text, std::size_t start, std::size_t end,
                                   float width, const MeasureLine& measure) {
    std::vector<Range> lines;
    std::optional<Range> open;
    // A word that opens a line: pieces of it that fill whole lines, the rest opens the line.
    const auto open_with = [&](std::size_t word_start, std::size_t word_end) {
        // With every character 1 wide and a width of 4, a ten-letter word gives lines of 4 and 4
        // and leaves 2 letters open, which the next word may still join.
        while (measure(text.substr(word_start, word_end - word_start)) > width) {
            const std::size_t cut = longest_fitting_end(text, word_start, word_end, width, measure);
            // A single character wider than the line ends up here: it can't be cut further, so it
            // opens the line as it is.
            if (cut >= word_end)
                break;
            lines.push_back({word_start, cut});
            word_start = cut;
        }
        open = Range{word_start, word_end};
    };
    for (const auto& [word_start, word_end] : bidi::word_ranges(text, start, end)) {
        if (!open) {
            open_with(word_start, word_end);
        } else if (measure(text.substr(open->start, word_end - open->start)) <= width) {
            open->end = word_end;
        } else {
            // The next line starts at its own word, so what stood between the two words belongs to
            // neither line.
            lines.push_back(*open);
            open.reset();
            open_with(word_start, word_end);
        }
    }
    if (open)
        lines.push_back(*open);
    if (lines.empty())
        lines.push_back({start, start});
    return lines;
}

}  // namespace

std::vector<PreparedLine> bidi_lines(std::string_view text, float width, bool one_line,
                                     const MeasureLine& measure) {
    bool cut = false;
    if (one_line) {
        const std::size_t keep = first_characters(text, one_line_character_limit);
        // Compared before `text` is shortened, after which the loss could no longer be seen.
        cut = keep < text.size();
        text = text.substr(0, keep);
    }
    const float line_width = one_line ? width - measure(ellipsis) : width;
    const bidi::Analysis analysis(text);
    std::vector<PreparedLine> out;
    for (const auto& paragraph : analysis.paragraphs()) {
        for (const Range& line :
             break_paragraph(text, paragraph.start, paragraph.end, line_width, measure)) {
            const std::string visual = analysis.visual_line(line.start, line.end);
            out.push_back(
                {i18n::shape_arabic_for_drawing(bidi::for_left_to_right_drawing(visual)),
                 paragraph.right_to_left});
            // A second line is made only as proof that more text follows; it is dropped below.
            if (one_line && out.size() > 1)
                break;
        }
        if (one_line && out.size() > 1)
            break;
    }
    if (out.empty())
        out.push_back({});
    if (one_line && (out.size() > 1 || cut)) {
        out.resize(1);
        PreparedLine& first = out.front();
        first.text = first.right_to_left ? std::string(ellipsis) + first.text
                                         : first.text + std::string(ellipsis);
    }
    return out;
}

}  // namespace folionix::ui::text
