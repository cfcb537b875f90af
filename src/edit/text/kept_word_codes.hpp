// The codes a paragraph's words shown in glyphs of their own are drawn with, for a preview that
// draws them as a re-set line writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// One code of such a word, how many of the word's characters it shows, and the one character
// its font reads it as where that stands for several of them (a ligature read as its
// presentation form, "\uFB01" for "fi"); 0 else.
struct KeptCode {
    std::uint32_t code = 0;
    std::size_t characters = 0;
    char32_t ligature = 0;
    bool operator==(const KeptCode&) const = default;
};

using KeptWords = std::map<std::string, std::vector<KeptCode>, std::less<>>;

// Font resource -> the words (see KeptGlyphs) the paragraph's runs in that font show in codes
// other than the font's choice for their text, each with its codes. Empty when the page or its
// fonts can't be read.
std::map<std::string, KeptWords, std::less<>> paragraph_kept_codes(const cos::Document& document,
                                                                   std::size_t page_index,
                                                                   const std::vector<TextRun>& runs,
                                                                   const TextBlock& block);

}  // namespace folionix::edit
