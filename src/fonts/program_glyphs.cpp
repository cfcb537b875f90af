/*
 * Finds out which glyphs a PDF font's codes select, whether they draw a given text and what style
 * the font's program declares. The program bytes, found through the descriptor or handed in by the
 * caller, are opened as a FreeType face. A code then becomes a glyph index through names and
 * character maps in a simple font, or through its CID in a composite one, with 0 meaning no glyph.
 * Type 3 fonts have no such program and are judged by their CharProcs instead. Simple lookups
 * switch the face's selected character map, so none may count on the map an earlier one left.
 */
#include "fonts/program_glyphs.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cstring>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "fonts/cff_sfnt.hpp"
#include "fonts/font_program.hpp"
#include "fonts/glyph_names.hpp"
#include "fonts/sfnt_unicode_map.hpp"

namespace folionix::fonts {

std::optional<cos::Dictionary> font_descriptor(const cos::Document& doc,
                                               const cos::Dictionary& font) {
    std::optional<cos::Dictionary> holder = font;
    if (font.get_name("Subtype") == "Type0") {
        // Clearing the holder first means a Type0 font without a readable descendant gives no
        // descriptor, instead of falling back to the Type0 dictionary itself.
        holder.reset();
        if (const cos::Object* d = font.get("DescendantFonts")) {
            const cos::SharedObject list = doc.resolve(*d);
            if (const cos::Array* a = list->as_array(); a && !a->empty())
                holder = doc.resolve_dict(a->front());
        }
    }
    if (!holder)
        return std::nullopt;
    const cos::Object* value = holder->get("FontDescriptor");
    return value ? doc.resolve_dict(*value) : std::nullopt;
}

std::optional<cos::Bytes> any_embedded_program(const cos::Document& doc,
                                               const cos::Dictionary& font) {
    const auto descriptor = font_descriptor(doc, font);
    if (!descriptor)
        return std::nullopt;
    // The first key present decides: if its value is no stream or fails to decode, the answer is
    // none and the later keys are not tried.
    for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
        const cos::Object* file = descriptor->get(key);
        if (!file)
            continue;
        const cos::SharedObject stream_object = doc.resolve(*file);
        const cos::Stream* stream = stream_object->as_stream();
        if (!stream)
            return std::nullopt;
        auto program = stream->decode(kMaxFontProgram);
        if (!program)
            return std::nullopt;
        return std::move(*program);
    }
    return std::nullopt;
}

// A FreeType face over program bytes the caller keeps alive.
class GlyphFace {
  public:
    // Failure leaves the face null instead of throwing, so users of the class test get() before
    // anything else.
    explicit GlyphFace(const cos::Bytes& program) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(program.data()),
                               static_cast<FT_Long>(program.size()), 0, &face_) != 0)
            face_ = nullptr;
    }
    // The face goes before its library, because FT_Done_FreeType also destroys the faces still
    // open in it and would leave face_ dangling.
    ~GlyphFace() {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;
    FT_Face get() const { return face_; }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

namespace {

// Gives 0 both when the face lacks the map and when the map lacks the character, so callers can
// simply try the next map.
FT_UInt char_in_map(FT_Face face, FT_Encoding encoding, FT_ULong c) {
    return FT_Select_Charmap(face, encoding) == 0 ? FT_Get_Char_Index(face, c) : 0;
}

// A simple font's glyph: by name in a Type 1 or CFF program (the program's own encoding only
// when the PDF names no glyph); in a TrueType program through the symbol map by code, the
// Unicode map by the name's character, the Macintosh map by code, or the name itself.
FT_UInt simple_glyph(FT_Face face, const PdfFont& font, std::uint32_t code) {
    // A static empty string lets the reference bind without a copy for codes past the 256 names.
    static const std::string kNoName;
    const std::string& name = code < 256 ? font.glyph_names[code] : kNoName;
    if (!FT_IS_SFNT(face)) {
        // Once the PDF names a glyph, a program without that name gives 0; its own encoding is not
        // consulted.
        if (!name.empty())
            return FT_HAS_GLYPH_NAMES(face) ? FT_Get_Name_Index(face, name.c_str()) : 0;
        for (const FT_Encoding encoding :
             {FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_ADOBE_EXPERT}) {
            if (const FT_UInt gid = char_in_map(face, encoding, code))
                return gid;
        }
        return 0;
    }
    // Symbol maps often place their glyphs from U+F000 up, so code 0x41 is tried as 0x41 and then
    // as 0xF041.
    for (const FT_ULong c : {FT_ULong{code}, FT_ULong{0xF000 + code}}) {
        if (const FT_UInt gid = char_in_map(face, FT_ENCODING_MS_SYMBOL, c))
            return gid;
    }
    if (!name.empty()) {
        if (auto text = glyph_name_text(name); text && !text->empty()) {
            const base::Utf8Step step = base::next_utf8(*text, 0);
            if (const FT_UInt gid = char_in_map(face, FT_ENCODING_UNICODE, step.code_point))
                return gid;
        }
    }
    if (const FT_UInt gid = char_in_map(face, FT_ENCODING_APPLE_ROMAN, code))
        return gid;
    return !name.empty() && FT_HAS_GLYPH_NAMES(face) ? FT_Get_Name_Index(face, name.c_str()) : 0;
}

// A composite font's glyph: through CIDToGIDMap when there is one, else the CID itself (which
// FreeType maps through a CID-keyed CFF program's charset).
FT_UInt composite_glyph(const PdfFont& font, std::uint32_t code) {
    const std::uint32_t cid = font.cid_of(code);
    if (font.cid_to_gid.empty())
        return cid;
    // A CID past the end of the map has no glyph: with 100 entries, CID 99 is the last one looked
    // up.
    return cid < font.cid_to_gid.size() ? font.cid_to_gid[cid] : 0;
}

bool draws(FT_Face face, FT_UInt glyph, bool blank_ok) {
    if (glyph == 0)
        return false;
    // For a CID-keyed face the number is a CID, which may exceed the glyph count in a subset, so
    // only the load below can tell whether it exists.
    if (!FT_IS_CID_KEYED(face) && glyph >= static_cast<FT_UInt>(face->num_glyphs))
        return false;
    // No size is ever set on the face, so the glyph is loaded in font units; bitmaps are refused
    // because the test below needs an outline.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (blank_ok)
        return true;
    const FT_GlyphSlot slot = face->glyph;
    return slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0;
}

// A Type 3 font draws a character when its code's glyph has a procedure: a font that holds
// only the glyphs its page used (a bitmap font of TeX's) lacks the rest of its encoding.
bool type3_draws_text(const cos::Document& document, const cos::Dictionary& font_dict,
                      const PdfFont& font, std::string_view text) {
    const cos::Object* procs_value = font_dict.get("CharProcs");
    const auto procs = procs_value ? document.resolve_dict(*procs_value) : std::nullopt;
    // Without readable CharProcs there is nothing to judge by, so no glyph is reported missing.
    if (!procs)
        return true;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const std::string_view ch = text.substr(pos, step.length);
        pos += step.length;
        const auto bytes = font.encode_text(ch);
        if (!bytes)
            continue;
        for (const ShownCode& code : font.split_codes(*bytes)) {
            const std::string& name = code.code < 256 ? font.glyph_names[code.code] : std::string();
            if (name.empty() || !procs->contains_key(name))
                return false;
        }
    }
    return true;
}

}  // namespace

struct EmbeddedGlyphs::Program {
    // Members are initialised in declaration order, so bytes must stay declared before face. The
    // face opens the member through this->bytes, since the parameter of the same name has already
    // been moved from. On destruction the face closes first, while its bytes still exist.
    explicit Program(cos::Bytes bytes) : bytes(std::move(bytes)), face(this->bytes) {}
    cos::Bytes bytes;  // FreeType reads the face from these bytes while it is open
    GlyphFace face;
};

EmbeddedGlyphs::EmbeddedGlyphs(const cos::Document& document, const cos::Dictionary& font_dict,
                               const PdfFont& font)
    : document_(document), font_dict_(font_dict), font_(font) {
    if (font.kind == FontKind::Type3)
        return;
    if (auto bytes = any_embedded_program(document, font_dict)) {
        program_ = std::make_unique<Program>(std::move(*bytes));
        // Dropping a program that did not open lets draws_text test program_ alone and then use
        // the face without a null check.
        if (!program_->face.get())
            program_.reset();
    }
}

// Defined here because destroying the unique_ptr needs the complete Program type, which the header
// only declares.
EmbeddedGlyphs::~EmbeddedGlyphs() = default;

bool EmbeddedGlyphs::draws_text(std::string_view text) const {
    if (font_.kind == FontKind::Type3)
        return type3_draws_text(document_, font_dict_, font_, text);
    if (!program_)
        return true;
    const FT_Face face = program_->face.get();
    // Repeated characters are checked once, and a ligature's letters stay together so that
    // encode_text picks the same code as when it writes the text.
    for (const auto& [ch, code_point] : distinct_shown_pieces(font_, text)) {
        const auto bytes = font_.encode_text(ch);
        if (!bytes)
            continue;
        const bool blank_ok = base::is_white_space(code_point);
        for (const ShownCode& code : font_.split_codes(*bytes)) {
            const FT_UInt glyph = font_.kind == FontKind::Type0
                                      ? composite_glyph(font_, code.code)
                                      : simple_glyph(face, font_, code.code);
            if (!draws(face, glyph, blank_ok))
                return false;
        }
    }
    return true;
}

// Lists the codes that stand for exactly one character and have a glyph. The result is empty for
// Type 3 fonts and for programs that are neither sfnt, bare CFF nor Type 1.
std::vector<CodeGlyph> code_glyphs(const cos::Bytes& program, const PdfFont& font) {
    std::vector<CodeGlyph> out;
    if (font.kind == FontKind::Type3)
        return out;
    const GlyphFace face(program);
    const std::optional<BareCff> cff = read_bare_cff(program);
    if (!face.get() || (!FT_IS_SFNT(face.get()) && !cff &&
                        std::strcmp(FT_Get_Font_Format(face.get()), "Type 1") != 0))
        return out;
    const auto add = [&](std::uint32_t code, FT_UInt gid) {
        const auto text = font.code_text(code);
        if (!text || text->empty() || gid == 0)
            return;
        // A ligature's code stands for several characters: none of them is drawn by it alone.
        const base::Utf8Step step = base::next_utf8(*text, 0);
        // The first character must span the whole text: "fi" is 2 bytes but its first step takes
        // 1, so it is left out, while U+00E9 takes both of its 2 bytes and stays.
        if (!step.valid || step.length != text->size())
            return;
        out.push_back({code, step.code_point, gid});
    };
    if (font.kind == FontKind::Simple) {
        for (std::uint32_t code = 0; code < 256; ++code)
            add(code, simple_glyph(face.get(), font, code));
        return out;
    }
    // A composite font's codes with a text of their own, each drawn by its CID's glyph; a
    // CID-keyed CFF program's charset says which glyph has the CID.
    const UnicodeMap& map = font.unicode;
    // FreeType would accept the CID when loading from a CID-keyed CFF, but the result lists glyph
    // indices, so here the charset turns the CID into one.
    const auto glyph_of = [&](std::uint32_t code) -> FT_UInt {
        if (cff && !cff->cid_of_glyph.empty())
            return cff->glyph_of_cid(font.cid_of(code));
        return composite_glyph(font, code);
    };
    for (std::uint32_t code = 0; code < map.direct.size(); ++code) {
        if (map.direct[code] != UnicodeMap::kNoEntry)
            add(code, glyph_of(code));
    }
    // Overrides add the codes beyond the direct table or without an entry in it; the others were
    // handled by the loop above and would be listed twice.
    for (const CodeOverride& single : map.overrides) {
        if (single.code >= map.direct.size() || map.direct[single.code] == UnicodeMap::kNoEntry)
            add(single.code, glyph_of(single.code));
    }
    return out;
}

std::optional<ProgramStyle> embedded_program_style(const cos::Document& doc,
                                                   const cos::Dictionary& font) {
    const auto program = any_embedded_program(doc, font);
    if (!program)
        return std::nullopt;
    // The face reads from program, which therefore has to outlive it; the style holds its own copy
    // of the family name and can be returned after both are gone.
    const GlyphFace face(*program);
    if (!face.get())
        return std::nullopt;
    ProgramStyle style;
    // FreeType leaves family_name null when the program gives none, and a std::string must not be
    // assigned from null; the family then stays empty.
    if (face.get()->family_name)
        style.family = face.get()->family_name;
    style.bold = (face.get()->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    style.italic = (face.get()->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return style;
}

}  // namespace folionix::fonts
