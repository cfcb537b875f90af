/*
 * Compares old and new text from both ends, then accepts a new line only if each of its characters
 * lies in the matching start or end and maps back to the same place in the old line of that
 * number. Lines are never compared character by character; the prefix and suffix lengths already
 * hold the answer.
 */
#include "edit/text/unchanged_lines.hpp"

#include <algorithm>
#include <cstdint>

#include "forms/af/text_classes.hpp"

namespace folionix::edit {
namespace {

// Where each old line starts and how long it is, in characters.
struct OldLine {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

// Runs one step past the text so that the last line, which has no line feed, is recorded too:
// "ab\nc" gives {0, 2} and {3, 1}, and an empty text gives one line of length 0.
std::vector<OldLine> old_lines(const std::u32string& old) {
    std::vector<OldLine> lines;
    std::int64_t start = 0;
    for (std::size_t i = 0; i <= old.size(); ++i) {
        if (i == old.size() || old[i] == U'\n') {
            const auto end = static_cast<std::int64_t>(i);
            lines.push_back({start, end - start});
            start = end + 1;
        }
    }
    return lines;
}

}  // namespace

std::vector<bool> unchanged_lines(const TextBlock& block, std::string_view replacement,
                                  const std::vector<LineRange>& lines) {
    std::vector<bool> result(lines.size(), false);
    const std::u32string old = forms::code_points(block.layout_text);
    const std::u32string now = forms::code_points(replacement);
    const auto m = static_cast<std::int64_t>(old.size());
    const auto n = static_cast<std::int64_t>(now.size());
    const std::int64_t shortest = std::min(m, n);
    std::int64_t prefix = 0;
    while (prefix < shortest && old[prefix] == now[prefix]) ++prefix;
    // With the whole shorter text a prefix the suffix would count the same characters twice.
    std::int64_t suffix = 0;
    if (prefix < shortest) {
        while (suffix < shortest - prefix && old[m - 1 - suffix] == now[n - 1 - suffix]) ++suffix;
    }
    const std::int64_t suffix_start = n - suffix;
    // From "aa\nbb\ncc" to "aa\nbbb\ncc" the prefix is 5, the suffix 3 and the shift 1. The last
    // line starts at 7, and 7 - 1 is its old start 6, so it counts as unchanged.
    const std::int64_t shift = n - m;

    const std::vector<OldLine> before = old_lines(old);
    // Line numbers pair up only while both counts agree.
    if (before.size() != block.lines.size()) return result;
    for (std::size_t k = 0; k < lines.size() && k < before.size(); ++k) {
        const auto a = static_cast<std::int64_t>(lines[k].first);
        const auto b = static_cast<std::int64_t>(lines[k].second);
        const OldLine& line = before[k];
        if (b <= a || b - a != line.length) continue;
        bool same = true;
        for (std::int64_t l = 0; same && l < b - a; ++l) {
            const std::int64_t h = a + l;
            const bool in_prefix = h < prefix && h == line.start + l;
            const bool in_suffix = h >= suffix_start && h - shift == line.start + l;
            same = in_prefix || in_suffix;
        }
        result[k] = same;
    }
    return result;
}

}  // namespace folionix::edit
