// The page's fonts that new text can be set in, and font files the user brings into a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "fonts/fallback_face.hpp"

namespace folionix::edit {

inline constexpr std::size_t kMaxListedFontResources = 128;
inline constexpr std::size_t kDocumentFontBudget = 32u << 20;
// Resource names of built-in faces that match a page font; callers skip them when they want
// only the page's own resources.
inline constexpr std::string_view kBuiltinMatchPrefix = "DUDorirudo";

struct DocumentFont {
    std::string resource_name;
    std::string name;  // base name without its subset tag
    cos::Bytes program;
    // The installed face a rewrite asks for where the font can't draw a character.
    fonts::FaceRequest face_request = {};
    // Codes whose glyph the program's character map reaches only through a private-use
    // character (a small cap the page reads as its lower-case letter), with that character.
    std::map<std::uint32_t, char32_t> private_codes = {};
    // Characters past the Basic Multilingual Plane the program draws (an emoji), each with the
    // private-use character its character map reaches the glyph by.
    std::map<char32_t, char32_t> wide_characters = {};
};

// Every font of the page that embeds a program, of whatever kind (Type 1, CFF, TrueType,
// OpenType), to draw the page's own text with elsewhere: unlike document_fonts, the programs
// need not be fit for writing new text into the page. A simple font's TrueType program comes
// with a Unicode character map of what the page's codes read as, so it is drawn by character;
// glyphs that map hides are drawn by the private characters `private_codes` gives.
Result<std::vector<DocumentFont>> page_font_programs(const cos::Document& document,
                                                     std::size_t page_index);

// Fonts of the page whose embedded program can be reused, then built-in faces matching them.
Result<std::vector<DocumentFont>> document_fonts(const cos::Document& document,
                                                 std::size_t page_index);

// Embeds a font file as a new font resource of the page and returns its resource name. A
// refusal at any step leaves the document as it was.
Result<std::string> add_font_to_page(cos::Document& document, std::size_t page_index,
                                     std::span<const std::uint8_t> font_file);

}  // namespace folionix::edit
