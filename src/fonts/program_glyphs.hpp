#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::fonts {

// The font's descriptor: its own, or a composite font's first descendant's.
std::optional<cos::Dictionary> font_descriptor(const cos::Document& doc, const cos::Dictionary& font);

// The decoded FontFile, FontFile2 or FontFile3 stream of the font's descriptor (for a Type0
// font, of its first descendant's), whatever kind of program it holds; none without one.
std::optional<cos::Bytes> any_embedded_program(const cos::Document& doc, const cos::Dictionary& font);

// Whether a font's embedded program draws a text, asked many times of one font: its program is
// decoded and opened once. The document, dictionary and font must outlive it.
class EmbeddedGlyphs {
  public:
    EmbeddedGlyphs(const cos::Document& document, const cos::Dictionary& font_dict,
                   const PdfFont& font);
    ~EmbeddedGlyphs();
    EmbeddedGlyphs(const EmbeddedGlyphs&) = delete;
    EmbeddedGlyphs& operator=(const EmbeddedGlyphs&) = delete;

    // Whether the program (Type 1, CFF, TrueType or OpenType; simple or composite) has a glyph
    // for every character of the text, through the code PdfFont::encode_text picks and found as
    // a viewer finds it: a Type 1 or CFF program by the code's glyph name, a TrueType program
    // through its character maps, a composite font's program by CID, a Type 3 font by a
    // procedure for the code's glyph name in CharProcs. A character other than white space
    // needs a glyph with an outline, since subsetters often keep an unused glyph's slot but
    // empty it. Characters without a code are left to the caller. True when the font embeds no
    // program FreeType can open: nothing then says a glyph is missing.
    bool draws_text(std::string_view text) const;

  private:
    struct Program;
    const cos::Document& document_;
    const cos::Dictionary& font_dict_;
    const PdfFont& font_;
    std::unique_ptr<Program> program_;
};

// The design a font's embedded program declares, as FreeType reads it: its family name and
// whether it is bold or italic (a Type 1 or CFF program's FamilyName, Weight and ItalicAngle, a
// TrueType program's names and style bits).
struct ProgramStyle {
    std::string family;
    bool bold = false;
    bool italic = false;
};

// The style of the font's embedded program; none without a program FreeType can open.
std::optional<ProgramStyle> embedded_program_style(const cos::Document& doc,
                                                   const cos::Dictionary& font);

}  // namespace folionix::fonts
