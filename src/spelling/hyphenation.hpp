#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spelling/error.hpp"

namespace folionix::spelling {

// Where Debian's hyphenation dictionaries (hyphen-en-us and its kind, as LibreOffice reads them)
// are installed, and the variable that names another folder instead (an empty or missing
// folder: no dictionary at all).
inline constexpr std::string_view kHyphenationFolder = "/usr/share/hyphen";
inline constexpr std::string_view kHyphenationFolderVariable = "FOLIONIX_HYPHENATION_DIR";

// One language's hyphenation patterns (a hyph_LANG.dic file of Liang's patterns): where a word
// may be broken at a line's end.
class Hyphenator {
public:
    static std::expected<Hyphenator, Error> load(const std::filesystem::path& dic);
    // From the text of a .dic file, for tests.
    static std::expected<Hyphenator, Error> parse(std::string_view text, const std::string& name);

    // The byte offsets inside `word` (UTF-8) where a hyphen may break it, ascending: the
    // letters part of a word with its punctuation around it ("specification," breaks inside
    // "specification"); none for a word holding a digit, a hyphen, a capital past its first
    // letter ("WIDELY", "McKay"), or shorter than the dictionary's least parts.
    std::vector<std::size_t> break_points(std::string_view word) const;

private:
    Hyphenator() = default;

    std::unordered_map<std::u32string, std::vector<unsigned char>> patterns_;
    std::size_t longest_ = 0;
    std::size_t left_min_ = 2;
    std::size_t right_min_ = 3;
};

// The hyphenation patterns of the language `text` is written in (as the spelling dictionaries
// judge it), each file loaded once: none where no spelling dictionary knows the text or no
// hyphenation dictionary of its language is installed.
const Hyphenator* hyphenator_for(std::string_view text);

}  // namespace folionix::spelling
