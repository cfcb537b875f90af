#include "edit/text/unchanged_lines.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace folionix::edit {
namespace {

std::vector<char32_t> line_characters(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

}  // namespace

std::vector<bool> unchanged_lines(const TextBlock& block, std::string_view new_text,
                                  const std::vector<std::pair<std::size_t, std::size_t>>& lines) {
    std::vector<bool> out(lines.size(), false);
    const std::vector<char32_t> old_chars = line_characters(block.layout_text);
    const std::vector<char32_t> new_chars = line_characters(new_text);
    const std::size_t m = old_chars.size();
    const std::size_t n = new_chars.size();
    const std::size_t shortest = std::min(m, n);
    std::size_t prefix = 0;
    while (prefix < shortest && old_chars[prefix] == new_chars[prefix])
        ++prefix;
    std::size_t suffix = 0;
    if (prefix < shortest) {
        while (suffix < shortest - prefix && old_chars[m - 1 - suffix] == new_chars[n - 1 - suffix])
            ++suffix;
    }
    const std::size_t suffix_start = n - suffix;

    // Old lines as [first, end) character positions.
    std::vector<std::pair<std::size_t, std::size_t>> old_lines;
    std::size_t first = 0;
    for (std::size_t i = 0; i <= m; ++i) {
        if (i == m || old_chars[i] == '\n') {
            old_lines.emplace_back(first, i);
            first = i + 1;
        }
    }
    if (old_lines.size() != block.lines.size())
        return out;

    for (std::size_t k = 0; k < lines.size() && k < old_lines.size(); ++k) {
        const auto [a, b] = lines[k];
        const auto [f, end] = old_lines[k];
        if (a >= b || b - a != end - f)
            continue;
        bool same = true;
        for (std::size_t l = 0; l < b - a && same; ++l) {
            const std::size_t h = a + l;
            // A new position in the common suffix stands for the old one shifted by the
            // difference in length.
            same = (h < prefix && h == f + l) || (h >= suffix_start && h + m - n == f + l);
        }
        out[k] = same;
    }
    return out;
}

}  // namespace folionix::edit
