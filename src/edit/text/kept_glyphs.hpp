// The glyphs a paragraph's words were shown with, for setting them again with the same ones.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "edit/text/text_run.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

// Words of a paragraph whose codes are not those the font's ToUnicode would choose for their
// text: a small-cap or alternate glyph the map gives as an ordinary letter. Written again from
// their text, they would come back in the ordinary glyphs.
struct KeptGlyphs {
    std::map<std::string, std::string, std::less<>> words;  // word -> the codes it was shown in
    // Word -> how far apart the page set each pair of its glyphs, beyond their widths, per unit
    // of size: a browser places small capitals by the face's own advances, not the subset's
    // widths, every pair alike, and kerns a pair ("r,") by itself. Only words of glyphs of
    // their own set apart, and words with a kern inside; the others follow the run's spacing.
    std::map<std::string, std::vector<double>, std::less<>> letter_gaps;

    // What the gap after the word's glyph `pair` takes beyond `char_spacing` to stand as the
    // page had it, in text space at `size`; 0 for a word without gaps of its own.
    double extra_gap(std::string_view word, std::size_t pair, double size,
                     double char_spacing) const;
    bool has_gaps(std::string_view word) const { return letter_gaps.contains(word); }
    // What those gaps add to a text of words and spaces.
    double gaps_width(const fonts::PdfFont& font, std::string_view text, double size,
                      double char_spacing) const;

    // The codes that show the word: its own where it is one of these, else the font's choice.
    std::optional<std::string> encode_word(const fonts::PdfFont& font, std::string_view word) const;
    // The codes of a text of words and single spaces, `space` between them; none when a word
    // can't be encoded.
    std::optional<std::string> encode_words(const fonts::PdfFont& font, std::string_view text,
                                            std::string_view space) const;
};

// The words the runs in `font` show in codes of their own, read from the page's operations. A
// word shown in different codes at different places (or in the font's choice at one of them)
// is left out: which place a word set again came from is not known.
KeptGlyphs kept_glyphs(const fonts::PdfFont& font, std::string_view font_resource,
                       const std::vector<const TextRun*>& runs,
                       const std::vector<content::Operation>& operations);

}  // namespace folionix::edit
