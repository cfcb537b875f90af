#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/distinct_characters.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"
#include "fonts/cmap.hpp"
#include "fonts/error.hpp"
#include "fonts/text_code_index.hpp"
#include "fonts/unicode_cmap.hpp"
#include "fonts/unicode_map.hpp"

namespace folionix::fonts {

// How shown string bytes are cut into character codes.
enum class CodeSpace : std::uint8_t { OneByte, TwoByte, Ranges };

enum class FontKind : std::uint8_t { Simple, Type0, Type3 };

// One character code of a shown string and the number of bytes it took.
struct ShownCode {
    std::uint32_t code = 0;
    std::uint64_t length = 0;
    bool operator==(const ShownCode&) const = default;
};

// Widths of a run of CIDs (from a W array), in glyph units.
struct CidWidthRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    double width = 0;
};

// A document font prepared for reading and writing text: its codes, widths and Unicode map.
struct PdfFont {
    std::string name;  // BaseFont as read, subset prefix included
    FontKind kind = FontKind::Simple;
    bool bold = false;
    bool italic = false;
    bool indic = false;  // some mapped text lies in U+0900..U+0D7F
    std::uint32_t descriptor_flags = 0;  // the FontDescriptor's Flags; 0 without one
    bool fixed_pitch = false;  // every glyph as wide as the next (see judge_fixed_pitch)
    // A TeX font's (a bitmap font read by TeX's encodings, or one naming the ligature glyphs
    // at OT1's codes): its ligature glyphs are written for their letters, as TeX set them (its
    // f and i drawn apart would collide, and a subset may keep only the ligature).
    bool sets_ligatures = false;
    bool vertical = false;
    double ascent = 0.9;    // per unit of font size
    double descent = -0.25;

    CodeSpace code_space = CodeSpace::OneByte;
    std::vector<CodespaceRange> codespaces;

    // Simple fonts: widths by code (FirstChar/Widths), in glyph units; nullopt where unset.
    std::array<std::optional<double>, 256> code_widths{};
    int standard14 = -1;  // standard font measured by glyph name when no Widths are given
    std::array<std::string, 256> glyph_names{};  // simple fonts: glyph name of each code
    // Composite fonts: CID widths and the code-to-CID map (identity when none is given).
    std::vector<CidWidthRange> cid_widths;  // sorted by first
    std::vector<CmapCidRange> cid_map;      // sorted by low; empty for Identity
    bool identity_cids = true;
    std::vector<std::uint16_t> cid_to_gid;  // empty for Identity or none
    // The greatest `last` / `high` up to each place of cid_widths / cid_map, so that a lookup
    // can stop scanning back as soon as no earlier run can reach the code.
    std::vector<std::uint32_t> cid_width_reach;
    std::vector<std::uint32_t> cid_map_reach;
    double missing_width = 0;  // glyph units, for codes without a width
    double scale = 0.001;      // glyph units to text space (the font matrix)

    UnicodeMap unicode;
    // Set when the encoding is a predefined Unicode CMap (UCS-2 or UTF-16): codes are then
    // characters, which gives text where the font has no ToUnicode map.
    std::optional<UnicodeCmapForm> unicode_codes;

    // Never fails: what can't be read is left at its default.
    static PdfFont from_dictionary(const cos::Document& document, const cos::Dictionary& font);
    static PdfFont from_dict(const cos::Document& document, const cos::Dictionary& font) {
        return from_dictionary(document, font);
    }
    // The font's complete embedded TrueType/OpenType program (see embedded_font_program).
    static std::optional<cos::Bytes> load(const cos::Document& document,
                                          const cos::Dictionary& font);
    // The font used when a Tf names no usable font: Helvetica, WinAnsi-like ASCII.
    static PdfFont default_font();

    // The codes of a shown string in order; their lengths always add up to the byte count.
    std::vector<ShownCode> split_codes(std::string_view bytes) const;
    // The advance of a code per unit of font size.
    double glyph_width(std::uint32_t code) const;
    // The code bytes that show the text (lowest code per character), or a failure naming the
    // first character without a code.
    Result<std::string> encode_text(std::string_view text) const;
    // How many bytes at the start of `text` are the letters of a ligature the font writes as one
    // glyph (see sets_ligatures); 0 when none.
    std::size_t ligature_length(std::string_view text) const;
    // The Unicode text of a code, if known.
    std::optional<std::string> code_text(std::uint32_t code) const;
    // The CID of a code of a composite font (0 when the encoding has none).
    std::uint32_t cid_of(std::uint32_t code) const;

    // Sorts the CID tables and computes their reach; from_dictionary calls it.
    void index_cid_tables();

private:
    struct Ligature {
        std::string letters;
        std::uint32_t code = 0;
    };
    // The ligature glyphs encode_text writes for their letters, longest first.
    std::vector<Ligature> ligature_codes() const;
    // The lowest code whose text is `piece`, among the candidates by text and the ranges.
    std::optional<std::uint32_t> code_for(std::string_view piece,
                                          const TextCodeIndex::Codes& candidates) const;
    std::uint8_t code_length(std::uint32_t code) const;
    TextCodeIndex text_codes_;
};

// Each character of the text once, as distinct_characters gives them, but the letters of a
// ligature the font writes as one glyph, and a character with the variation selectors after
// it, as one piece: what checks of the codes encode_text writes
// for the text ask about.
std::vector<base::TextCharacter> distinct_shown_pieces(const PdfFont& font, std::string_view text);

// PdfFont::from_dictionary under the names other callers use.
inline PdfFont read_font_resource(const cos::Document& document, const cos::Dictionary& font) {
    return PdfFont::from_dictionary(document, font);
}

// The font of a dictionary, or none when it is not a font we can prepare: no /Subtype we know,
// or a Type0 without a readable descendant.
std::optional<PdfFont> load_document_font(const cos::Document& document, const cos::Object& font);

}  // namespace folionix::fonts
