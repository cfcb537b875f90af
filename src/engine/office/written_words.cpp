#include "engine/office/written_words.hpp"

#include "base/utf8.hpp"

namespace folionix::engine::office {
namespace {

bool white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Punctuation beyond ASCII that stands around words: quotation marks, dashes, ellipses and
// the like (Latin-1's and General Punctuation's, CJK's).
bool punctuation(char32_t c) {
    return c == 0xA1 || c == 0xAB || c == 0xBB || c == 0xBF || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205E) || (c >= 0x3000 && c <= 0x303F);
}

// A letter or digit: in ASCII by its byte, beyond it anything but punctuation.
bool word_character(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return !punctuation(c);
}

// The word without the punctuation around it ("(mixed-mode," and "\u201Cpre" give "mixed-mode"
// and "pre").
std::string_view bare(std::string_view token) {
    std::size_t from = 0, to = 0;  // the first word character, and the end of the last
    bool seen = false;
    for (std::size_t at = 0; at < token.size();) {
        const base::Utf8Step step = base::next_utf8(token, at);
        if (word_character(step.code_point)) {
            if (!seen) from = at;
            seen = true;
            to = at + step.length;
        }
        at += step.length;
    }
    return seen ? token.substr(from, to - from) : std::string_view();
}

// Capitals as small letters, so that a word at a sentence's start is the same word.
std::string folded(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && white(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !white(text[at])) ++at;
        if (at > start) out.push_back(text.substr(start, at - start));
    }
    return out;
}

}  // namespace

WrittenWords::WrittenWords(const std::vector<Page>& pages) {
    for (const Page& page : pages)
        for (const TextRun& run : page.runs) {
            std::vector<std::string_view> words = tokens(run.text);
            // A run that ends in a hyphen may end its line there, in the first half of a word
            // broken by it: that is no spelling of a word.
            if (!words.empty() && words.back().ends_with('-')) words.pop_back();
            for (const std::string_view word : words) add(bare(word));
        }
}

void WrittenWords::add(std::string_view word) {
    if (word.empty()) return;
    ++counts_[folded(word)];
    // A compound's parts are words the document writes whole too ("TraceMonkey-based").
    if (word.find('-') == std::string_view::npos) return;
    std::size_t from = 0;
    for (std::size_t at = word.find('-'); at != std::string_view::npos; at = word.find('-', from)) {
        if (at > from) ++counts_[folded(word.substr(from, at - from))];
        from = at + 1;
    }
    if (from < word.size()) ++counts_[folded(word.substr(from))];
}

std::uint32_t WrittenWords::count(const std::string& word) const {
    const auto found = counts_.find(word);
    return found == counts_.end() ? 0 : found->second;
}

std::optional<bool> WrittenWords::keeps_line_end_hyphen(std::string_view before,
                                                        std::string_view next) const {
    if (!before.ends_with('-')) return std::nullopt;
    const std::vector<std::string_view> ending = tokens(before.substr(0, before.size() - 1));
    const std::vector<std::string_view> starting = tokens(next);
    if (ending.empty() || starting.empty()) return std::nullopt;
    const std::string_view first = bare(ending.back());
    const std::string_view second = bare(starting.front());
    // Only a hyphen straight after the word's first half, and before its second, joins them.
    if (first.empty() || second.empty() || !ending.back().ends_with(first) ||
        !starting.front().starts_with(second))
        return std::nullopt;
    const std::uint32_t whole = count(folded(std::string(first) + std::string(second)));
    const std::uint32_t hyphenated = count(folded(std::string(first) + "-" + std::string(second)));
    if (whole == 0 && hyphenated == 0) return std::nullopt;
    return hyphenated >= whole;
}

}  // namespace folionix::engine::office
