#include "ocr/lines.hpp"

#include <algorithm>
#include <cmath>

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

float centre_x(const OcrWord& word) { return (word.bbox[0] + word.bbox[2]) / 2; }

float median(std::vector<float> values) {
    std::nth_element(values.begin(), values.begin() + (values.size() - 1) / 2, values.end());
    return values[(values.size() - 1) / 2];
}

// The slope of a line's words (pixels down per pixel across): the middle of the slopes
// between every two words' tops and every two words' bottoms, which a few ascenders and
// descenders do not move. None for a line too short to tell.
std::optional<float> line_slope(const std::vector<OcrWord>& words) {
    constexpr std::size_t kFewestWords = 3;
    if (words.size() < kFewestWords) return std::nullopt;
    std::vector<float> slopes;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const float dx = centre_x(words[j]) - centre_x(words[i]);
            if (!(std::fabs(dx) > 0)) continue;
            for (const std::size_t edge : {1u, 3u}) {
                slopes.push_back((words[j].bbox[edge] - words[i].bbox[edge]) / dx);
            }
        }
    }
    if (slopes.empty()) return std::nullopt;
    return median(std::move(slopes));
}

// A page is scanned askew as a whole: its lines' middle slope holds for each of them, short
// lines included, and a line whose words wander can't tilt on its own. Beyond a few degrees
// the picture is no near-level scan and the lines stay level.
float page_slope(const OcrLines& lines) {
    constexpr float kSteepest = 0.07f;  // about 4 degrees
    std::vector<float> slopes;
    for (const std::vector<OcrWord>& words : lines) {
        if (const auto slope = line_slope(words)) slopes.push_back(*slope);
    }
    if (slopes.empty()) return 0;
    const float slope = median(std::move(slopes));
    return std::fabs(slope) <= kSteepest ? slope : 0.0f;
}

// On a page scanned a little askew each word's own box steps up or down along the line, and
// text readers group words by their baselines: words at their own boxes' edges, ascenders and
// descenders and all, would read as several lines out of order. So the words of a line share
// one top and one bottom edge running along the page's slope, each word upright at the
// height that edge has at its middle: the line's middle edges where the page is level.
void share_line_height(std::vector<OcrWord>& words, float slope) {
    std::vector<float> tops, bottoms;
    for (const OcrWord& word : words) {
        tops.push_back(word.bbox[1] - slope * centre_x(word));
        bottoms.push_back(word.bbox[3] - slope * centre_x(word));
    }
    const float top = median(std::move(tops)), bottom = median(std::move(bottoms));
    if (!(bottom > top)) return;
    for (OcrWord& word : words) {
        word.bbox[1] = top + slope * centre_x(word);
        word.bbox[3] = bottom + slope * centre_x(word);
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
    const float slope = page_slope(out);
    for (std::vector<OcrWord>& words : out) share_line_height(words, slope);
    return out;
}

}  // namespace folionix::ocr
