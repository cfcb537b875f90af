#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folionix::i18n {

// Lets the maps be searched with a string_view, so a lookup allocates nothing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

// A hash map keyed by the full text, compared byte for byte.
template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// The parsed translations of one language. English has none: all four maps stay empty.
struct Catalog {
    // English source text to translation.
    TextMap<std::string> plain;
    // Context, then English source text, to translation.
    TextMap<TextMap<std::string>> contexts;
    // Command identifier to the menu label that overrides the translated English label.
    TextMap<std::string> command_ids;
    // "one|other" English forms to the language's forms in the order of its plural rule.
    TextMap<std::vector<std::string>> plurals;

    std::optional<std::string_view> lookup(std::string_view english) const;
    std::optional<std::string_view> lookup_ctx(std::string_view context,
                                               std::string_view english) const;
};

}  // namespace folionix::i18n
