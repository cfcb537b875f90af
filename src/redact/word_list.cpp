/*
 * Splits a text at its newlines, trims and shortens each line, and gathers the distinct results in
 * order. Shortening comes before the comparison, so two long lines that differ only past the cut
 * count as one entry.
 */
#include "redact/word_list.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_set>

#include "base/utf8.hpp"

namespace folionix::redact {

namespace {

bool white_space(const base::Utf8Step& step) {
    return step.valid && u_hasBinaryProperty(static_cast<UChar32>(step.code_point), UCHAR_WHITE_SPACE);
}

// The line without white space at either end, then cut to its first 256 characters.
std::string_view entry_of(std::string_view line) {
    // With start past every index and end at 0, a line of nothing but white space leaves start >=
    // end and gives an empty entry.
    std::size_t start = line.size(), end = 0;
    for (std::size_t i = 0; i < line.size();) {
        const base::Utf8Step step = base::next_utf8(line, i);
        if (!white_space(step)) {
            start = std::min(start, i);
            end = i + step.length;
        }
        i += step.length;
    }
    if (start >= end)
        return {};
    // Cuts by whole UTF-8 steps, so a character of several bytes is not split.
    std::size_t cut = start;
    for (std::size_t chars = 0; cut < end && chars < kMaxWordListEntryChars; ++chars)
        cut += base::next_utf8(line, cut).length;
    return line.substr(start, cut - start);
}

}  // namespace

std::vector<std::string> parse_word_list(std::string_view text) {
    std::vector<std::string> entries;
    // Holds views into the caller's text, not into entries, whose strings may move as the vector
    // grows.
    std::unordered_set<std::string_view> kept;
    while (!text.empty() && entries.size() < kMaxWordListEntries) {
        const std::size_t newline = text.find('\n');
        const std::string_view entry = entry_of(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (entry.empty() || kept.contains(entry))
            continue;
        kept.insert(entry);
        entries.emplace_back(entry);
    }
    return entries;
}

}  // namespace folionix::redact
