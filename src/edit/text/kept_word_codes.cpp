/*
 * Turns the bytes that words in glyphs of their own were shown with into character codes, each
 * with the number of the word's characters it covers, grouped by font resource.
 * paragraph_kept_codes reads the page once, then loads each font the paragraph's runs name, has
 * kept_glyphs pick out the words and passes them to word_codes. A word whose codes don't add up to
 * its length is dropped, and so is a font left with no words.
 */
#include "edit/text/kept_word_codes.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "edit/page_object.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/source_font_text.hpp"

namespace folionix::edit {
namespace {

std::size_t characters_of(std::string_view text) {
    std::size_t count = 0;
    // A step of length 0 still moves on one byte and counts as a character, so the loop always
    // ends.
    for (std::size_t at = 0; at < text.size(); ++count)
        at += std::max<std::size_t>(base::next_utf8(text, at).length, 1);
    return count;
}

// How many letters a presentation-form ligature stands for, as a paragraph's text spells it;
// 0 for any other character.
std::size_t ligature_letters(char32_t c) {
    switch (c) {
    case 0xFB00: case 0xFB01: case 0xFB02: return 2;
    case 0xFB03: case 0xFB04: return 3;
    default: return 0;
    }
}

KeptCode kept_code(const fonts::PdfFont& font, std::uint32_t code) {
    // A code the font has no text for counts as 0 characters but stays in the word's list.
    const std::string text = font.code_text(code).value_or("");
    const std::size_t characters = characters_of(text);
    if (characters == 1) {
        const char32_t c = base::next_utf8(text, 0).code_point;
        if (const std::size_t letters = ligature_letters(c)) return {code, letters, c};
    }
    return {code, characters, 0};
}

KeptWords word_codes(const fonts::PdfFont& font, const KeptGlyphs& kept) {
    KeptWords out;
    for (const auto& [word, bytes] : kept.words) {
        std::vector<KeptCode> codes;
        // "office" drawn as o, U+FB03, c, e adds up to 1 + 3 + 1 + 1 = 6, the word's own length,
        // so it is kept.
        std::size_t characters = 0;
        for (const fonts::ShownCode& code : font.split_codes(bytes)) {
            codes.push_back(kept_code(font, code.code));
            characters += codes.back().characters;
        }
        // Only codes that spell the word, character for character, say where each is drawn.
        if (characters == characters_of(word))
            out.emplace(word, std::move(codes));
    }
    return out;
}

}  // namespace

std::map<std::string, KeptWords, std::less<>> paragraph_kept_codes(const cos::Document& document,
                                                                   std::size_t page_index,
                                                                   const std::vector<TextRun>& runs,
                                                                   const TextBlock& block) {
    std::map<std::string, KeptWords, std::less<>> out;
    const auto page = read_page_text(document, page_index);
    if (!page)
        return out;
    const cos::Dictionary resources =
        dictionary_or_empty(document, page->page.dict.get("Resources"));
    const cos::Dictionary fonts = dictionary_or_empty(document, resources.get("Font"));
    std::vector<const TextRun*> paragraph;
    for (const std::size_t index : block.runs) {
        if (index < runs.size())
            paragraph.push_back(&runs[index]);
    }
    for (const TextRun* run : paragraph) {
        if (out.contains(run->font_resource))
            continue;
        // The entry is made before the font is loaded, so a font that can't be loaded is not tried
        // again for the next run naming it. One call covers every run in the font, as kept_glyphs
        // gets the whole paragraph.
        KeptWords& words = out[run->font_resource];
        const cos::Object* value = fonts.get(run->font_resource);
        const auto dict = value ? dictionary_of(document, *value) : std::nullopt;
        const auto font = dict ? load_font_from_dictionary(document, *dict) : std::nullopt;
        if (font)
            words = word_codes(
                *font, kept_glyphs(*font, run->font_resource, paragraph, page->operations));
    }
    std::erase_if(out, [](const auto& entry) { return entry.second.empty(); });
    return out;
}

}  // namespace folionix::edit
