#include "ocr/lines.hpp"

#include <algorithm>

#include "base/white_space.hpp"

namespace folionix::ocr {
namespace {

bool white_space_only(std::string_view text) { return base::trim_white_space(text).empty(); }

// The middle value of one edge over a line's words (the lower of the two middles).
float middle_edge(const std::vector<OcrWord>& words, std::size_t edge) {
    std::vector<float> values;
    values.reserve(words.size());
    for (const OcrWord& word : words) values.push_back(word.bbox[edge]);
    std::nth_element(values.begin(), values.begin() + (values.size() - 1) / 2, values.end());
    return values[(values.size() - 1) / 2];
}

// On a page scanned a little askew each word's own box steps up or down along the line; text
// readers group words by their baselines, so words placed at their own would read as several
// lines out of order. The middle top and bottom of the line hold for all of its words, which
// descenders and a few stray boxes do not move.
void share_line_height(std::vector<OcrWord>& words) {
    const float top = middle_edge(words, 1), bottom = middle_edge(words, 3);
    if (!(bottom > top)) return;
    for (OcrWord& word : words) {
        word.bbox[1] = top;
        word.bbox[3] = bottom;
    }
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
    OcrLines out;
    for (const EngineLine& line : lines) {
        if (!line) continue;
        std::vector<OcrWord> words = line_words(*line);
        if (words.empty()) continue;
        if (!out.empty() && continues(out.back(), words)) {
            out.back().insert(out.back().end(), words.begin(), words.end());
            continue;
        }
        out.push_back(std::move(words));
    }
    for (std::vector<OcrWord>& words : out) share_line_height(words);
    return out;
}

}  // namespace folionix::ocr
