/*
 * Splits each run into words that carry their trailing spaces, then places them left to right,
 * starting a new line when a word's inked part would pass the width.
 */
#include "ui/window/docking/wrapped_runs.hpp"

#include <cfloat>
#include <string_view>

namespace folionix::ui::panels {

namespace {

float text_width(const ImFont& font, float points, std::string_view text) {
    return font.CalcTextSizeA(points, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

// The run's words, each with the spaces that follow it; spaces it starts with are a word alone.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        // For "ab  cd" the first space is at 2 and the next letter at 4, which gives "ab  " and
        // then "cd".
        end = end == std::string_view::npos ? text.size() : text.find_first_not_of(' ', end);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

std::vector<PlacedWord> wrap_runs(const std::vector<TextRun>& runs, float points, float width) {
    std::vector<PlacedWord> placed;
    float x = 0;
    int line = 0;
    for (const TextRun& run : runs) {
        for (const std::string_view word : words_of(run.text)) {
            const std::size_t last = word.find_last_not_of(' ');
            if (last == std::string_view::npos && x == 0) continue;  // spaces at a line's start
            const float inked = last == std::string_view::npos
                                    ? 0
                                    : text_width(*run.font, points, word.substr(0, last + 1));
            // Trailing spaces do not count: at x 90 and width 100 a word 10 wide stays. The test
            // on x keeps an overlong word from leaving an empty line before it.
            if (x > 0 && x + inked > width) {
                if (last == std::string_view::npos) continue;
                ++line;
                x = 0;
            }
            placed.push_back({&run, std::string(word), x, inked, line});
            // Advances by the full word, spaces included, unlike the stored width.
            x += text_width(*run.font, points, word);
        }
    }
    return placed;
}

}  // namespace folionix::ui::panels
