#include "spelling/installed.hpp"

#include <algorithm>
#include <future>
#include <mutex>
#include <set>
#include <system_error>

namespace folionix::spelling {
namespace {

// A text's language is judged from its first words, so that a long paragraph costs no more than
// a short one, and a word or two of another language doesn't change it.
constexpr std::size_t kLanguageWords = 40;
// Of those, the share the language's dictionary must know (names, numbers and the halves of
// hyphenated words aside, nearly all of a paragraph's words are the language's).
constexpr double kKnownShare = 0.6;

bool word_byte(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
}

// Up to `count` words of `text` of three bytes or more: letters (any beyond ASCII) and
// apostrophes. Two-letter words ("de", "le", "la", "et") are abbreviations or names in a large
// dictionary of another language, enough to take a French paragraph for British English.
std::vector<std::string_view> first_words(std::string_view text, std::size_t count) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size() && out.size() < count) {
        while (at < text.size() && !word_byte(static_cast<unsigned char>(text[at])))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && word_byte(static_cast<unsigned char>(text[at])))
            ++at;
        if (at - start >= 3)
            out.push_back(text.substr(start, at - start));
    }
    return out;
}

std::vector<Dictionary>& system_dictionaries() {
    static std::vector<Dictionary> loaded = load_folder(std::string(kSystemFolder));
    return loaded;
}

}  // namespace

std::vector<Dictionary> load_folder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (entry.path().extension() == ".dic")
            files.push_back(entry.path());
    }
    // In name order, so that of two files that are one (a variant's link) the same one stays.
    std::ranges::sort(files);
    std::vector<Dictionary> out;
    std::set<std::filesystem::path> seen;
    for (const std::filesystem::path& dic : files) {
        std::error_code unresolved;
        const std::filesystem::path real = std::filesystem::canonical(dic, unresolved);
        if (unresolved || !seen.insert(real).second)
            continue;
        std::filesystem::path aff = dic;
        aff.replace_extension(".aff");
        if (auto dictionary = Dictionary::load(aff, dic))
            out.push_back(std::move(*dictionary));
    }
    return out;
}

std::span<const Dictionary> installed() {
    return system_dictionaries();
}

void start_loading() {
    // Kept until the program ends, whose end then waits for a load still going.
    static std::once_flag started;
    static std::future<void> loading;
    std::call_once(started, [] {
        loading = std::async(std::launch::async, [] { system_dictionaries(); });
    });
}

const Dictionary* dictionary_for(std::string_view text, std::span<const Dictionary> dictionaries) {
    if (dictionaries.empty())
        return nullptr;
    const std::vector<std::string_view> words = first_words(text, kLanguageWords);
    if (words.empty())
        return nullptr;
    const Dictionary* best = nullptr;
    std::size_t most = 0;
    for (const Dictionary& dictionary : dictionaries) {
        const auto known = static_cast<std::size_t>(std::ranges::count_if(
            words, [&](std::string_view word) { return dictionary.knows(word); }));
        if (known > most) {
            most = known;
            best = &dictionary;
        }
    }
    return static_cast<double>(most) >= kKnownShare * static_cast<double>(words.size()) ? best
                                                                                        : nullptr;
}

}  // namespace folionix::spelling
