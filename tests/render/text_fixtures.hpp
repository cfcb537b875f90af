#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "render/page_text.hpp"
#include "render/text_types.hpp"

namespace folionix::render::testing {

// An item's text points into glyphs that outlive the reading order; here, into texts kept for
// the whole test program.
inline TextItem item(std::string text, float x0, float y0, float x1, float y1) {
    static std::deque<std::string> texts;
    return TextItem{texts.emplace_back(std::move(text)), Box{x0, y0, x1, y1}, {}, {1, 0}};
}

// One item per character of `word` (ASCII), each `advance` wide, starting at x.
inline void add_word(std::vector<TextItem>& items, std::string_view word, float x, float y,
                     float advance = 6, float height = 10) {
    for (char c : word) {
        items.push_back(item(std::string(1, c), x, y, x + advance, y + height));
        x += advance;
    }
}

// Page text built from lines of words: characters 6 wide, words 4 apart, lines 14 apart.
inline PageText page_of(const std::vector<std::vector<std::string>>& lines) {
    PageText page;
    float y = 0;
    for (std::uint32_t l = 0; l < lines.size(); ++l) {
        float x = 0;
        for (std::size_t w = 0; w < lines[l].size(); ++w) {
            const std::string& word = lines[l][w];
            for (std::size_t k = 0; k < word.size(); ++k) {
                page.chars.push_back(
                    PageChar{std::string(1, word[k]), Box{x, y, x + 6, y + 10}, {}, {1, 0}});
                page.lines.push_back(l);
                page.space_before.push_back(w > 0 && k == 0 ? 1 : 0);
                x += 6;
            }
            x += 4;
        }
        y += 14;
    }
    return page;
}

}  // namespace folionix::render::testing
