/*
 * Gathers the code points of each language's name and raw catalogue text, sorts them, removes
 * duplicates and joins neighbours into ranges. The work is done on the first call, and later calls
 * return the same vector.
 */
#include "i18n/interface_characters.hpp"

#include <algorithm>
#include <string_view>

#include "base/utf8.hpp"
#include "i18n/language.hpp"

namespace folionix::i18n {
namespace {

void add_characters(std::vector<char32_t>& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        // Control characters such as the tabs and newlines between fields are left out, as are
        // invalid bytes.
        if (step.valid && step.code_point >= 0x20)
            out.push_back(step.code_point);
        at += step.length;
    }
}

std::vector<std::pair<char32_t, char32_t>> collect_ranges() {
    std::vector<char32_t> all;
    for (const Language& language : LANGUAGES) {
        add_characters(all, language.name);
        add_characters(all, language.text);
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::vector<std::pair<char32_t, char32_t>> ranges;
    for (const char32_t c : all) {
        // Merging relies on the sorted, unique input: a, b, c, e become (a, c) and (e, e).
        if (!ranges.empty() && ranges.back().second + 1 == c)
            ranges.back().second = c;
        else
            ranges.emplace_back(c, c);
    }
    return ranges;
}

}  // namespace

const std::vector<std::pair<char32_t, char32_t>>& interface_character_ranges() {
    static const std::vector<std::pair<char32_t, char32_t>> ranges = collect_ranges();
    return ranges;
}

}  // namespace folionix::i18n
