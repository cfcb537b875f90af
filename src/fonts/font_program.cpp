/*
 * Answers questions about TrueType and OpenType programs held in memory: which program a
 * document's font carries, whether a program may be embedded, and whether text can be set in it.
 * Each query opens a Face of its own with FreeType, which reads the caller's bytes in place, so
 * they must outlive the Face. The chosen character map is state of the face: select_map has to run
 * before glyph_of or the walk over mapped characters, and its symbol flag is handed on to
 * glyph_of.
 */
#include "fonts/font_program.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <memory>

#include "cos/utf8.hpp"

namespace folionix::fonts {

namespace {

// Decoded size limit of an embedded program; anything larger is not reused anyway.
constexpr std::uint64_t kProgramDecodeLimit = kMaxFontProgram;

// Twelve bytes is the size of the header that precedes the table records. The first tag needs its
// explicit length of 4, because it starts with a zero byte and would otherwise become an empty
// string.
bool has_sfnt_tag(std::span<const std::uint8_t> p) {
    if (p.size() < 12) return false;
    const std::string_view tag(reinterpret_cast<const char*>(p.data()), 4);
    return tag == std::string_view("\x00\x01\x00\x00", 4) || tag == "true" || tag == "OTTO";
}

// One face of a program, opened from memory; the library is per face so that callers on
// different threads share nothing.
class Face {
public:
    explicit Face(std::span<const std::uint8_t> program) {
        // A failure here leaves both handles null, so the bool conversion reports a failed library
        // and an unreadable program alike.
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        if (FT_New_Memory_Face(library_, program.data(), static_cast<FT_Long>(program.size()), 0,
                               &face_) != 0) {
            face_ = nullptr;
        }
    }
    ~Face() {
        // The face goes first: closing the library also destroys the faces still open in it, and
        // the handle would then be freed twice.
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face get() const { return face_; }
    explicit operator bool() const { return face_ != nullptr; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

bool has_table(FT_Face face, FT_ULong tag) {
    // With no buffer and a length of 0, FreeType only reports the table's size. A table that is
    // present but empty counts as missing.
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

// Leaves the chosen map active on the face. The symbol map is tried only when there is no Unicode
// map, and `symbol` tells the caller which one it got.
bool select_map(FT_Face face, bool& symbol) {
    symbol = false;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return true;
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
        symbol = true;
        return true;
    }
    return false;
}

FT_UInt glyph_of(FT_Face face, bool symbol, char32_t c) {
    FT_UInt gid = FT_Get_Char_Index(face, c);
    // Symbol fonts often keep their glyphs in the private range, so 'A' (0x41) is tried again at
    // 0xF041. The result is 0 when both lookups miss.
    if (gid == 0 && symbol && c < 256) gid = FT_Get_Char_Index(face, 0xF000 + c);
    return gid;
}

Error refusal(std::string text) {
    return Error(Error::Kind::UnreadableFont, std::move(text));
}

}  // namespace

std::optional<cos::Bytes> embedded_font_program(const cos::Document& doc,
                                                const cos::Dictionary& font) {
    std::optional<cos::Dictionary> holder = font;
    if (font.get_name("Subtype") == "Type0") {
        // A Type0 font keeps its descriptor in its descendant. Clearing the holder makes a missing
        // or empty descendant list end in none instead of a search in the Type0 dictionary itself.
        holder.reset();
        if (const cos::Object* d = font.get("DescendantFonts")) {
            const cos::SharedObject list = doc.resolve(*d);
            if (const cos::Array* a = list->as_array(); a && !a->empty()) {
                holder = doc.resolve_dict(a->front());
            }
        }
    }
    if (!holder) return std::nullopt;
    const cos::Object* descriptor_value = holder->get("FontDescriptor");
    const auto descriptor = descriptor_value ? doc.resolve_dict(*descriptor_value) : std::nullopt;
    if (!descriptor) return std::nullopt;
    // FontFile2 takes precedence; when it is there but unusable, the result is none and FontFile3
    // is not consulted.
    const cos::Object* file = descriptor->get("FontFile2");
    if (!file) {
        file = descriptor->get("FontFile3");
        const auto file_dict = file ? doc.resolve_dict(*file) : std::nullopt;
        if (!file_dict || file_dict->get_name("Subtype") != "OpenType") return std::nullopt;
    }
    const cos::SharedObject stream_object = doc.resolve(*file);
    const cos::Stream* stream = stream_object->as_stream();
    if (!stream) return std::nullopt;
    auto program = stream->decode(kProgramDecodeLimit);
    if (!program || !has_sfnt_tag(*program)) return std::nullopt;
    // Opened only to prove that FreeType can read the program and finds a character map; no map is
    // selected here.
    const Face face(*program);
    if (!face || face.get()->num_charmaps == 0) return std::nullopt;
    return std::move(*program);
}

Result<void> check_font_program(std::span<const std::uint8_t> program) {
    if (program.size() > kMaxFontProgram) {
        return std::unexpected(refusal("the font program is larger than 16 MiB"));
    }
    // Tested before the general tag check, which would also refuse a collection but with a less
    // helpful message.
    if (program.size() >= 4 && std::string_view(reinterpret_cast<const char*>(program.data()), 4) ==
                                   "ttcf") {
        return std::unexpected(
            refusal("font collections can't be embedded; choose a single font file"));
    }
    if (!has_sfnt_tag(program)) {
        return std::unexpected(refusal("the font program is not a TrueType or OpenType font"));
    }
    const Face face(program);
    if (!face) {
        return std::unexpected(refusal("the font program can't be read"));
    }
    FT_Face f = face.get();
    if (FT_HAS_MULTIPLE_MASTERS(f)) {
        return std::unexpected(
            refusal("select a static instance of this variable font before embedding"));
    }
    // TrueType outlines need both tables, since loca gives the position of each glyph in glyf; a
    // CFF or CFF2 table is enough by itself.
    const bool outlines = (has_table(f, TTAG_glyf) && has_table(f, TTAG_loca)) ||
                          has_table(f, TTAG_CFF) || has_table(f, TTAG_CFF2);
    const bool metrics = has_table(f, TTAG_hhea) && has_table(f, TTAG_hmtx) &&
                         f->units_per_EM > 0 && f->num_glyphs > 0;
    if (!outlines || !metrics) {
        return std::unexpected(refusal("the font program has no usable outlines or metrics"));
    }
    bool symbol = false;
    // A symbol map is accepted too. The flag is not needed afterwards, because the loop below
    // walks whichever map is active.
    if (!select_map(f, symbol)) {
        return std::unexpected(refusal("the font program has no Unicode character map"));
    }
    FT_UInt gid = 0;
    // FreeType sets gid to 0 when no further character is mapped, which ends the walk. Glyph ids
    // run from 0 to num_glyphs - 1, so an id equal to num_glyphs is already outside.
    for (FT_ULong c = FT_Get_First_Char(f, &gid); gid != 0; c = FT_Get_Next_Char(f, c, &gid)) {
        if (gid >= static_cast<FT_UInt>(f->num_glyphs)) {
            return std::unexpected(
                refusal("the selected font maps Unicode to a glyph outside its program"));
        }
    }
    return {};
}

bool font_maps_text(std::span<const std::uint8_t> program, std::string_view text) {
    const Face face(program);
    bool symbol = false;
    if (!face || !select_map(face.get(), symbol)) return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        // Line breaks need no glyph here. font_covers_text makes no such exception, so a text with
        // a line feed can pass this test and still get no width there.
        if (step.code_point == U'\n' || step.code_point == U'\r') continue;
        if (glyph_of(face.get(), symbol, step.code_point) == 0) return false;
    }
    return true;
}

std::optional<double> font_covers_text(std::span<const std::uint8_t> program,
                                       std::string_view text, double size) {
    if (!has_sfnt_tag(program)) return std::nullopt;
    const Face face(program);
    bool symbol = false;
    // A face without units per em is turned away because the final division needs them.
    if (!face || face.get()->units_per_EM == 0 || !select_map(face.get(), symbol)) {
        return std::nullopt;
    }
    double units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        const FT_UInt gid = glyph_of(face.get(), symbol, step.code_point);
        if (gid == 0) return std::nullopt;
        FT_Fixed advance = 0;
        // Unscaled advances come in font units, so no size has to be set on the face first.
        if (FT_Get_Advance(face.get(), gid, FT_LOAD_NO_SCALE, &advance) != 0) return std::nullopt;
        units += static_cast<double>(advance);
    }
    // Advances of 500 and 700 at 1000 units per em and size 12 give 1200 / 1000 * 12 = 14.4.
    // Kerning is not included, and an empty text has width 0.
    return units / face.get()->units_per_EM * size;
}

}  // namespace folionix::fonts
