// Finding a query in a page's text.
#include <algorithm>
#include <vector>

#include "base/utf8.hpp"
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

bool is_hyphen(char32_t c) { return c == U'-' || c == 0x00AD || c == 0x2010; }

// How a hyphen that ends a line is read: a reader joins "Spi-" and "der" into "Spider"; the
// text as extracted keeps the hyphen and reads the line break as a space. Search tries both.
enum class LineEndHyphen { Join, Keep };

struct Sequence {
    std::vector<SequenceEntry> entries;
    bool had_line_end_hyphen = false;
};

Sequence build_sequence(const PageText& page, bool match_case, LineEndHyphen hyphen) {
    Sequence out;
    std::vector<SequenceEntry>& seq = out.entries;
    auto ends_with_space = [&] { return !seq.empty() && seq.back().c == U' '; };
    // A hyphen between letters where one line ends and the next goes on; before a digit it
    // may be a minus sign.
    auto line_end_hyphen = [&](std::u32string_view next) {
        return seq.size() >= 2 && is_hyphen(seq.back().c) && is_alphabetic(seq[seq.size() - 2].c) &&
               !next.empty() && is_alphabetic(next.front());
    };
    for (std::size_t p = 0; p < page.chars.size(); ++p) {
        const std::u32string folded = fold_text(page.chars[p].text, match_case);
        bool joined = false;
        if (p > 0) {
            const bool spaced = p < page.space_before.size() && page.space_before[p];
            const bool new_line = p < page.lines.size() && page.lines[p] != page.lines[p - 1];
            if (new_line && line_end_hyphen(folded)) {
                out.had_line_end_hyphen = true;
                if (hyphen == LineEndHyphen::Join) {
                    seq.pop_back();
                    joined = true;
                }
            }
            if (!joined && (spaced || new_line) && !seq.empty() && !ends_with_space()) {
                seq.push_back({U' ', p});
            }
        }
        for (char32_t c : folded) {
            if (is_search_space(c)) {
                if (!seq.empty() && !ends_with_space()) {
                    seq.push_back({U' ', p});
                }
            } else {
                seq.push_back({c, p});
            }
        }
    }
    return out;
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

PageText plain_page_text(std::string_view text) {
    PageText page;
    std::uint32_t line = 0;
    for (const char32_t c : decode_utf8(text)) {
        if (c == U'\n') {
            ++line;
            continue;
        }
        std::string bytes;
        base::append_utf8(bytes, c);
        page.chars.push_back(PageChar{std::move(bytes), Box{}});
        page.lines.push_back(line);
        page.space_before.push_back(0);
    }
    return page;
}

}  // namespace

namespace {

void find_in(const std::vector<SequenceEntry>& seq, const std::u32string& pattern,
             bool whole_word, std::size_t max_hits, std::vector<CharRange>& hits) {
    if (seq.size() < pattern.size()) {
        return;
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
    const Sequence joined = build_sequence(*this, match_case, LineEndHyphen::Join);
    find_in(joined.entries, pattern, whole_word, max_hits, hits);
    if (!joined.had_line_end_hyphen) {
        return hits;
    }
    // Matches of the text as extracted, where they do not overlap one already found.
    std::vector<CharRange> kept;
    find_in(build_sequence(*this, match_case, LineEndHyphen::Keep).entries, pattern, whole_word,
            max_hits, kept);
    for (const CharRange& hit : kept) {
        const bool overlaps = std::any_of(hits.begin(), hits.end(), [&](const CharRange& h) {
            return h.start < hit.end && hit.start < h.end;
        });
        if (!overlaps) {
            hits.push_back(hit);
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const CharRange& a, const CharRange& b) { return a.start < b.start; });
    if (hits.size() > max_hits) {
        hits.resize(max_hits);
    }
    return hits;
}

bool text_contains(std::string_view text, std::string_view query, bool match_case,
                   bool whole_word) {
    constexpr std::size_t window = 16 * 1024;
    // Case folding may lengthen a character; the overlap leaves room for a whole match and the
    // characters around it that decide a whole word.
    const std::size_t overlap = query.size() * 4 + 64;
    const auto continuation = [&](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.size(), start + window + overlap);
        while (continuation(end))
            ++end;
        const PageText page = plain_page_text(text.substr(start, end - start));
        // A window after the first lacks the character before its own first one, which decides
        // a whole word; a match starting there lay whole in the window before.
        for (const CharRange& hit : page.find_all(query, match_case, whole_word, 2)) {
            if (start == 0 || hit.start > 0)
                return true;
        }
        if (end == text.size())
            break;
        start += window;
        while (continuation(start))
            ++start;
    }
    return false;
}

}  // namespace folionix::render
