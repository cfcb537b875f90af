// Finding a query in a page's text.
#include <vector>

#include "render/page_text.hpp"
#include "render/search_fold.hpp"
#include "render/unicode.hpp"

namespace folionix::render {

namespace {

// White space that search treats as one space between words.
bool is_search_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_word_char(char32_t c) {
    return (c < 0x80 && ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') ||
                         (c >= U'A' && c <= U'Z'))) ||
           is_alphabetic(c) || is_numeric(c);
}

std::u32string fold_text(std::string_view text, bool match_case) {
    const std::vector<char32_t> cps = decode_utf8(match_case ? std::string(text)
                                                             : fold_for_search(text));
    return std::u32string(cps.begin(), cps.end());
}

// The query with white-space runs collapsed to single spaces and no space at either end.
std::u32string build_pattern(std::string_view query, bool match_case) {
    std::u32string pattern;
    bool pending_space = false;
    for (char32_t c : fold_text(query, match_case)) {
        if (is_search_space(c)) {
            pending_space = !pattern.empty();
            continue;
        }
        if (pending_space) {
            pattern += U' ';
            pending_space = false;
        }
        pattern += c;
    }
    return pattern;
}

struct SequenceEntry {
    char32_t c;
    std::size_t char_index;
};

std::vector<SequenceEntry> build_sequence(const PageText& page, bool match_case) {
    std::vector<SequenceEntry> seq;
    auto ends_with_space = [&] { return !seq.empty() && seq.back().c == U' '; };
    for (std::size_t p = 0; p < page.chars.size(); ++p) {
        if (p > 0) {
            const bool spaced = p < page.space_before.size() && page.space_before[p];
            const bool new_line = p < page.lines.size() && page.lines[p] != page.lines[p - 1];
            if ((spaced || new_line) && !seq.empty() && !ends_with_space()) {
                seq.push_back({U' ', p});
            }
        }
        for (char32_t c : fold_text(page.chars[p].text, match_case)) {
            if (is_search_space(c)) {
                if (!seq.empty() && !ends_with_space()) {
                    seq.push_back({U' ', p});
                }
            } else {
                seq.push_back({c, p});
            }
        }
    }
    return seq;
}

std::vector<std::size_t> failure_links(const std::u32string& pattern) {
    std::vector<std::size_t> fail(pattern.size(), 0);
    std::size_t k = 0;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k]) {
            k = fail[k - 1];
        }
        if (pattern[i] == pattern[k]) {
            ++k;
        }
        fail[i] = k;
    }
    return fail;
}

}  // namespace

std::vector<CharRange> PageText::find_all(std::string_view query, bool match_case,
                                          bool whole_word, std::size_t max_hits) const {
    std::vector<CharRange> hits;
    if (max_hits == 0) {
        return hits;
    }
    const std::u32string pattern = build_pattern(query, match_case);
    if (pattern.empty()) {
        return hits;
    }
    const std::vector<SequenceEntry> seq = build_sequence(*this, match_case);
    if (seq.size() < pattern.size()) {
        return hits;
    }
    const std::vector<std::size_t> fail = failure_links(pattern);
    std::size_t k = 0;
    for (std::size_t i = 0; i < seq.size(); ++i) {
        while (k > 0 && seq[i].c != pattern[k]) {
            k = fail[k - 1];
        }
        if (seq[i].c == pattern[k]) {
            ++k;
        }
        if (k < pattern.size()) {
            continue;
        }
        const std::size_t s = i + 1 - pattern.size();
        const bool bad_before = s > 0 && is_word_char(seq[s - 1].c);
        const bool bad_after = i + 1 < seq.size() && is_word_char(seq[i + 1].c);
        if (whole_word && (bad_before || bad_after)) {
            k = fail[k - 1];
            continue;
        }
        hits.push_back(CharRange{seq[s].char_index, seq[i].char_index + 1});
        if (hits.size() == max_hits) {
            break;
        }
        k = 0;
    }
    return hits;
}

}  // namespace folionix::render
