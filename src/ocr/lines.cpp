#include "ocr/lines.hpp"

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "ocr/glyph_extent.hpp"

namespace folionix::ocr {
namespace {

bool white_space_only(std::string_view text) { return base::trim_white_space(text).empty(); }

// The middle value (the lower of the two middles).
float median(std::vector<float> values) {
    std::nth_element(values.begin(), values.begin() + (values.size() - 1) / 2, values.end());
    return values[(values.size() - 1) / 2];
}

// The middle value of one edge over a line's words.
float middle_edge(const std::vector<OcrWord>& words, std::size_t edge) {
    std::vector<float> values;
    values.reserve(words.size());
    for (const OcrWord& word : words) values.push_back(word.bbox[edge]);
    return median(std::move(values));
}

float centre_x(const OcrWord& word) { return (word.bbox[0] + word.bbox[2]) / 2; }

// A line on its way out: its words with their own boxes, where its baseline runs (y at x) and
// its paragraph.
struct Line {
    std::vector<OcrWord> words;
    float base_y = 0;  // at x = 0
    float slope = 0;   // pixels down per pixel across
    std::uint32_t paragraph = 0;
    float size = 0;    // font size in pixels

    float baseline_at(float x) const { return base_y + slope * x; }
};

// The engine's baseline; level through the middle of the words' bottoms without one.
Line start_line(std::vector<OcrWord> words, const EngineLine& engine_line) {
    Line line{std::move(words), 0, 0, engine_line.paragraph, 0};
    if (const auto& b = engine_line.baseline; b && (*b)[2] > (*b)[0]) {
        line.slope = ((*b)[3] - (*b)[1]) / ((*b)[2] - (*b)[0]);
        line.base_y = (*b)[1] - line.slope * (*b)[0];
    } else {
        line.base_y = middle_edge(line.words, 3);
    }
    return line;
}

// A page is scanned askew as a whole: the middle of its lines' slopes holds for each of them,
// each line turning about its own middle. The engine fits every line's baseline on its own, and
// the slopes of short lines, or of lines on a level page, wander by a pixel or two across the
// page, which text readers would take for baselines stepping between words.
void share_page_slope(std::vector<Line>& lines) {
    if (lines.empty()) return;
    std::vector<float> slopes;
    for (const Line& line : lines) slopes.push_back(line.slope);
    const float slope = median(std::move(slopes));
    for (Line& line : lines) {
        const float middle = (line.words.front().bbox[0] + line.words.back().bbox[2]) / 2;
        line.base_y = line.baseline_at(middle) - slope * middle;
        line.slope = slope;
    }
}

// The line's font size from how far its words reach over its baseline: the middle of what
// its capitals and ascenders say, or of what its x-height words say on a line without them,
// so that neither a word's descenders nor its lack of ascenders changes the size. A line of
// marks alone takes the height of its boxes.
float line_size(const Line& line) {
    // Most words that rise over the x-height do so by their ascenders (b, d, h, l), which
    // common text faces draw at about three quarters of the size, above Helvetica's cap height.
    constexpr float kTallTop = 0.75f;
    std::vector<float> caps, smalls;
    for (const OcrWord& word : line.words) {
        const float rise = line.baseline_at(centre_x(word)) - word.bbox[1];
        if (!(rise > 0)) continue;
        switch (word_top(word.text)) {
        case WordTop::Cap: caps.push_back(rise / kTallTop); break;
        case WordTop::XHeight: smalls.push_back(rise / static_cast<float>(kXHeight)); break;
        case WordTop::Marks: break;
        }
    }
    if (!caps.empty()) return median(std::move(caps));
    if (!smalls.empty()) return median(std::move(smalls));
    return (middle_edge(line.words, 3) - middle_edge(line.words, 1)) /
           static_cast<float>(kCapHeight - kDescender);
}

// The lines of one paragraph are set in one size: each line near the paragraph's middle size
// takes it, so that the small spread of the lines' own estimates doesn't split the paragraph
// for text readers. A line far from it (a heading the engine took into the paragraph) keeps
// its own.
void share_paragraph_size(std::span<Line> lines) {
    constexpr float kNear = 1.25f;
    std::vector<float> sizes;
    for (const Line& line : lines) sizes.push_back(line.size);
    const float size = median(std::move(sizes));
    for (Line& line : lines)
        if (line.size <= size * kNear && line.size * kNear >= size) line.size = size;
}

// Text readers also join paragraphs without a gap between them into one block, and cut it
// where the size changes: the body text of a page is set in one size, and its paragraphs'
// estimates differ from it by the pixel or so they wander. Paragraphs near the page's middle
// size take it; headings, captions and footnotes keep theirs.
void share_body_size(std::span<Line> lines) {
    if (lines.empty()) return;
    constexpr float kNear = 1.06f;
    std::vector<float> sizes;
    for (const Line& line : lines) sizes.push_back(line.size);
    const float size = median(std::move(sizes));
    for (Line& line : lines)
        if (line.size <= size * kNear && line.size * kNear >= size) line.size = size;
}

// Each word upright on the line's baseline at its middle, from the cap height down to the
// descender's depth of the line's size: one band for the whole line along its slope.
std::vector<OcrWord> banded_words(Line line) {
    const float above = line.size * static_cast<float>(kCapHeight);
    const float below = -line.size * static_cast<float>(kDescender);
    for (OcrWord& word : line.words) {
        const float base = line.baseline_at(centre_x(word));
        word.bbox[1] = base - above;
        word.bbox[3] = base + below;
    }
    return std::move(line.words);
}

// The engine sometimes ends a line that runs askew early and gives its last words as a line
// of their own: one that starts to the right of where the line before it ends, at about that
// line's height, is the rest of it.
bool continues(const std::vector<OcrWord>& line, const std::vector<OcrWord>& next) {
    // Askew, the rest of a line sits a little lower or higher than its middle: half a line's
    // height either way, where the next line would not yet be.
    const float middle = (middle_edge(next, 1) + middle_edge(next, 3)) / 2;
    const float top = middle_edge(line, 1), bottom = middle_edge(line, 3);
    const float slack = (bottom - top) / 2;
    return next.front().bbox[0] >= line.back().bbox[2] && middle >= top - slack &&
           middle <= bottom + slack;
}

}  // namespace

std::vector<OcrWord> line_words(std::span<const LineChar> chars) {
    std::vector<OcrWord> words;
    std::optional<OcrWord> current;
    std::array<std::int32_t, 4> box{};
    const auto finish = [&] {
        if (current && !white_space_only(current->text)) {
            current->bbox = {static_cast<float>(box[0]), static_cast<float>(box[1]),
                             static_cast<float>(box[2]), static_cast<float>(box[3])};
            words.push_back(std::move(*current));
        }
        current.reset();
    };
    for (const LineChar& c : chars) {
        if (c.text == " ") {
            finish();
            continue;
        }
        if (!current) {
            current = OcrWord{};
            box = c.box;
        } else {
            box = {std::min(box[0], c.box[0]), std::min(box[1], c.box[1]),
                   std::max(box[2], c.box[2]), std::max(box[3], c.box[3])};
        }
        current->text += c.text;
    }
    finish();
    return words;
}

OcrLines collect_lines(std::span<const EngineLine> lines) {
    std::vector<Line> kept;
    for (const EngineLine& engine_line : lines) {
        std::vector<OcrWord> words = line_words(engine_line.chars);
        if (words.empty()) continue;
        if (!kept.empty() && continues(kept.back().words, words)) {
            kept.back().words.insert(kept.back().words.end(), words.begin(), words.end());
            continue;
        }
        kept.push_back(start_line(std::move(words), engine_line));
    }
    share_page_slope(kept);
    for (Line& line : kept) line.size = line_size(line);
    for (std::size_t start = 0; start < kept.size();) {
        std::size_t end = start + 1;
        while (end < kept.size() && kept[end].paragraph == kept[start].paragraph) ++end;
        share_paragraph_size(std::span(kept).subspan(start, end - start));
        start = end;
    }
    share_body_size(kept);
    OcrLines out;
    // A line without a height to tell keeps its words' own boxes.
    for (Line& line : kept)
        out.push_back(line.size > 0 ? banded_words(std::move(line)) : std::move(line.words));
    return out;
}

}  // namespace folionix::ocr
