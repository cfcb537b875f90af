#include "spelling/hyphenation.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "base/utf8.hpp"
#include "spelling/installed.hpp"

namespace folionix::spelling {
namespace {

// The scripts the patterns of Debian's dictionaries are written in: Latin, Greek and Cyrillic.
// Anything else (a digit, a dash, a quotation mark, an ideograph) is no letter to break between.
bool is_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F) ||
           (c >= 0xFB00 && c <= 0xFB06);
}

// The lower-case letter the patterns are written with.
char32_t lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x100 && c <= 0x17F && c % 2 == 0 && c != 0x138)
        return c + 1;
    return c;
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        out.push_back(step.code_point);
        at += step.length;
    }
    return out;
}

std::size_t size_value(std::string_view line, std::string_view key, std::size_t fallback) {
    const std::string value(line.substr(key.size()));
    const long n = std::strtol(value.c_str(), nullptr, 10);
    return n > 0 && n < 64 ? static_cast<std::size_t>(n) : fallback;
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

// The folder the dictionaries are read from.
std::filesystem::path dictionary_folder() {
    const char* value = std::getenv(std::string(kHyphenationFolderVariable).c_str());
    return value != nullptr ? std::filesystem::path(value)
                            : std::filesystem::path(std::string(kHyphenationFolder));
}

}  // namespace

std::expected<Hyphenator, Error> Hyphenator::parse(std::string_view text,
                                                   const std::string& name) {
    Hyphenator out;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimmed(text.substr(at, end - at));
        at = end + 1;
        if (first) {
            first = false;
            // The first line names the encoding; the patterns read here are UTF-8 only.
            if (line != "UTF-8")
                return std::unexpected(Error(Error::Kind::NotUtf8, name));
            continue;
        }
        if (line.empty() || line.front() == '%' || line.front() == '#')
            continue;
        // The second level holds compound words' patterns: the first serves plain words.
        if (line.starts_with("NEXTLEVEL"))
            break;
        if (line.starts_with("LEFTHYPHENMIN")) {
            out.left_min_ = size_value(line, "LEFTHYPHENMIN", out.left_min_);
            continue;
        }
        if (line.starts_with("RIGHTHYPHENMIN")) {
            out.right_min_ = size_value(line, "RIGHTHYPHENMIN", out.right_min_);
            continue;
        }
        // Other keywords, and the non-standard patterns that change letters as they break.
        if ((line.front() >= 'A' && line.front() <= 'Z') || line.find('/') != line.npos)
            continue;
        std::u32string letters;
        std::vector<unsigned char> values(1, 0);
        for (const char32_t c : decode(line)) {
            if (c >= '0' && c <= '9') {
                values.back() = static_cast<unsigned char>(c - '0');
            } else {
                letters.push_back(c);
                values.push_back(0);
            }
        }
        if (letters.empty())
            continue;
        out.longest_ = std::max(out.longest_, letters.size());
        out.patterns_[letters] = std::move(values);
    }
    if (out.patterns_.empty())
        return std::unexpected(Error(Error::Kind::Unreadable, name));
    return out;
}

std::expected<Hyphenator, Error> Hyphenator::load(const std::filesystem::path& dic) {
    std::ifstream in(dic, std::ios::binary);
    if (!in)
        return std::unexpected(Error(Error::Kind::Missing, dic.string()));
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), dic.string());
}

std::vector<std::size_t> Hyphenator::break_points(std::string_view word) const {
    // The letters between the punctuation around the word, with each one's byte offset.
    std::vector<std::pair<char32_t, std::size_t>> chars;
    for (std::size_t at = 0; at < word.size();) {
        const base::Utf8Step step = base::next_utf8(word, at);
        chars.emplace_back(step.code_point, at);
        at += step.length;
    }
    std::size_t first = 0;
    std::size_t last = chars.size();
    while (first < last && !is_letter(chars[first].first))
        ++first;
    // An apostrophe's "s" stays with its word: the patterns know "'s" only at a word's end.
    while (last > first && !is_letter(chars[last - 1].first))
        --last;
    const std::size_t count = last - first;
    if (count < left_min_ + right_min_)
        return {};
    std::u32string letters = U".";
    for (std::size_t i = first; i < last; ++i) {
        const char32_t c = chars[i].first;
        if (!is_letter(c) && c != U'\'' && c != U'\u2019')
            return {};
        // A capital past the first letter: an acronym or a name set in capitals, which are
        // not broken (and read back, a hyphen before a capital is taken for a compound's).
        if (i > first && lower(c) != c)
            return {};
        letters.push_back(c == U'\u2019' ? U'\'' : lower(c));
    }
    letters.push_back(U'.');
    // Liang's rule: each gap between two letters takes the highest value any pattern matching
    // around it gives; an odd value allows a break there.
    std::vector<unsigned char> values(letters.size() + 1, 0);
    for (std::size_t from = 0; from < letters.size(); ++from) {
        for (std::size_t length = 1; length <= longest_ && from + length <= letters.size();
             ++length) {
            const auto found = patterns_.find(letters.substr(from, length));
            if (found == patterns_.end())
                continue;
            for (std::size_t v = 0; v < found->second.size(); ++v)
                values[from + v] = std::max(values[from + v], found->second[v]);
        }
    }
    std::vector<std::size_t> out;
    // values[n + 1] is the gap before the word's letter n (the leading "." is letters[0]).
    for (std::size_t n = left_min_; n + right_min_ <= count; ++n) {
        if (values[n + 1] % 2 == 1 && letters[n] != U'\'' && letters[n + 1] != U'\'')
            out.push_back(chars[first + n].second);
    }
    return out;
}

const Hyphenator* hyphenator_for(std::string_view text) {
    const Dictionary* language = dictionary_for(text, installed());
    if (language == nullptr)
        return nullptr;
    static std::mutex guard;
    static std::map<std::filesystem::path, std::unique_ptr<Hyphenator>> loaded;
    const std::lock_guard lock(guard);
    const std::filesystem::path folder = dictionary_folder();
    // "en_US" reads hyph_en_US.dic, or else the language's own hyph_en.dic.
    const std::string& name = language->language();
    std::vector<std::filesystem::path> files = {folder / ("hyph_" + name + ".dic")};
    if (const auto cut = name.find_first_of("_-"); cut != std::string::npos)
        files.push_back(folder / ("hyph_" + name.substr(0, cut) + ".dic"));
    for (const std::filesystem::path& file : files) {
        if (const auto found = loaded.find(file); found != loaded.end()) {
            if (found->second)
                return found->second.get();
            continue;
        }
        auto read = Hyphenator::load(file);
        auto& slot = loaded[file];
        if (read)
            slot = std::make_unique<Hyphenator>(std::move(*read));
        if (slot)
            return slot.get();
    }
    return nullptr;
}

}  // namespace folionix::spelling
