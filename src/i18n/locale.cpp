#include "i18n/locale.hpp"

#include <algorithm>

namespace folionix::i18n {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string> subtags_of(std::string_view locale) {
    const auto end = locale.find_first_of("@.");
    std::string base(locale.substr(0, end));
    for (char& c : base) c = c == '_' ? '-' : lower(c);
    std::vector<std::string> subtags;
    std::size_t start = 0;
    for (;;) {
        const auto dash = base.find('-', start);
        subtags.push_back(base.substr(start, dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return subtags;
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

const Language* find_language(std::string_view text) {
    for (const Language& language : LANGUAGES) {
        if (equals_ignore_ascii_case(language.tag, text)) return &language;
    }
    return nullptr;
}

std::vector<std::string> locale_candidates(std::string_view locale) {
    // Only a code set or a modifier ("", ".UTF-8", "@euro") names no language at all.
    if (locale.substr(0, locale.find_first_of("@.")).empty()) return {};
    const std::vector<std::string> subtags = subtags_of(locale);
    std::vector<std::string> candidates;
    for (std::size_t n = subtags.size(); n > 0; --n) {
        std::string joined = subtags[0];
        for (std::size_t i = 1; i < n; ++i) joined += "-" + subtags[i];
        candidates.push_back(std::move(joined));
    }
    auto insert_before_last = [&](std::string tag) {
        candidates.insert(candidates.end() - 1, std::move(tag));
    };
    if (subtags[0] == "zh" && !contains(subtags, "hans") && !contains(subtags, "hant")) {
        const bool traditional =
            contains(subtags, "tw") || contains(subtags, "hk") || contains(subtags, "mo");
        insert_before_last(traditional ? "zh-hant" : "zh-hans");
    } else if (subtags[0] == "pt" && !contains(candidates, "pt-br")) {
        insert_before_last("pt-br");
    }
    return candidates;
}

bool is_c_locale(std::string_view locale) {
    const std::vector<std::string> candidates = locale_candidates(locale);
    return !candidates.empty() && (candidates.front() == "c" || candidates.front() == "posix");
}

const Language* match_locale(std::string_view locale) {
    if (is_c_locale(locale)) return &english();
    for (const std::string& candidate : locale_candidates(locale)) {
        if (const Language* language = find_language(candidate)) return language;
    }
    return nullptr;
}

}  // namespace folionix::i18n
