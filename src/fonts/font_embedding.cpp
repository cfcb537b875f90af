/*
 * Adds a Type0 font for new text to a document from a font program held in memory, either whole or
 * cut down to the glyphs of one text. Both entry points check the program and name, have FreeType
 * read glyphs, widths and heights into a FaceFacts, obtain a stream for the program, and let
 * add_type0_font write the dictionaries around it. Codes are glyph ids, so one glyph map drives
 * the widths, the ToUnicode entries and the subset. The steps that can refuse a font come before
 * the first object is added.
 */
#include "fonts/cid_font_dict.hpp"
#include "fonts/font_embedding.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "fonts/font_program.hpp"
#include "fonts/program_subset.hpp"
#include "fonts/stored_font_copy.hpp"

namespace folionix::fonts {

namespace {

using cos::Object;

// bfchar sections hold at most this many entries.
constexpr std::size_t kBfcharBlock = 100;

// Drops every character but letters, digits, "-" and "_", so "DejaVu Serif" becomes "DejaVuSerif".
// The result can be empty, which checked_font_name turns into an error.
std::string pdf_font_name(std::string_view base) {
    std::string name;
    for (char c : base) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name.push_back(c);
    }
    return name;
}

// Four digits is a minimum width, not a limit: a value above FFFF would come out longer and break
// the two-byte codes, so callers split such characters first.
void hex16(std::string& out, std::uint32_t v) { out += fmt::format("{:04X}", v); }

std::string to_unicode_cmap(const std::map<FT_UInt, char32_t>& unicode_of_glyph) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = unicode_of_glyph.begin();
    while (it != unicode_of_glyph.end()) {
        std::string block;
        std::size_t n = 0;
        // Entries are gathered before their header is written, because beginbfchar must be
        // preceded by their count. With 250 glyphs the sections hold 100, 100 and 50; with none,
        // no section is written.
        for (; it != unicode_of_glyph.end() && n < kBfcharBlock; ++it, ++n) {
            block += '<';
            hex16(block, it->first);
            block += "> <";
            const char32_t c = it->second;
            // ToUnicode text is UTF-16, so a character beyond FFFF becomes a surrogate pair: 1D49C
            // less 10000 is D49C, whose upper bits 35 give D835 and lower ten bits 9C give DC9C.
            if (c > 0xFFFF) {
                hex16(block, 0xD800 + ((c - 0x10000) >> 10));
                hex16(block, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                hex16(block, c);
            }
            block += ">\n";
        }
        cmap += fmt::format("{} beginbfchar\n{}endbfchar\n", n, block);
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// What a Type0 font for new text reads of its face: the glyphs it names with their text and
// widths, and the face's box and heights.
struct FaceFacts {
    std::map<FT_UInt, char32_t> unicode_of_glyph;  // each glyph's text: its lowest character
    cos::Array widths;
    cos::Array bbox;
    double ascent = 0;
    double descent = 0;
};

// With `characters`, only the glyphs they map to; without, every glyph the character map names.
Result<FaceFacts> read_face(std::span<const std::uint8_t> program,
                            std::optional<std::u32string_view> characters) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The calls run in order and stop at the first failure, so either handle may still be null in
    // the cleanup. A face without a Unicode character map is refused too, since its glyphs could
    // not be tied to text.
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0,
                           &face) != 0 ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        return std::unexpected(Error(Error::Kind::UnreadableFont, "the font program can't be read"));
    }
    // PDF glyph measures are in thousandths of the em: with 2048 units per em, an advance of 1024
    // becomes 500.
    const double scale = 1000.0 / face->units_per_EM;
    FaceFacts facts;
    const auto name_glyph = [&](FT_UInt glyph, char32_t c) {
        // Several characters can share a glyph, but the map holds one text for each. The lowest
        // wins whatever order they arrive in, so a glyph used for both U+0020 and U+00A0 reads
        // back as a plain space.
        auto [at, added] = facts.unicode_of_glyph.try_emplace(glyph, c);
        if (!added) at->second = std::min(at->second, c);
    };
    if (characters) {
        for (const char32_t c : *characters) {
            // Glyph 0 means the face has no glyph for the character; such characters are left out
            // without an error.
            if (const FT_UInt glyph = FT_Get_Char_Index(face, c); glyph != 0) name_glyph(glyph, c);
        }
    } else {
        FT_UInt gid = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &gid); gid != 0;
             c = FT_Get_Next_Char(face, c, &gid)) {
            name_glyph(gid, static_cast<char32_t>(c));
        }
    }
    // Each glyph contributes its id followed by a one-element array, as in 36 [500].
    // FT_LOAD_NO_SCALE keeps the advance in font units, which the scale expects. A glyph whose
    // advance can't be read gets no width here but keeps its ToUnicode entry.
    for (const auto& [glyph, c] : facts.unicode_of_glyph) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) continue;
        facts.widths.push_back(Object(static_cast<std::int64_t>(glyph)));
        facts.widths.push_back(Object(cos::Array{Object(static_cast<double>(advance) * scale)}));
    }
    facts.bbox = cos::Array{Object(face->bbox.xMin * scale), Object(face->bbox.yMin * scale),
                            Object(face->bbox.xMax * scale), Object(face->bbox.yMax * scale)};
    facts.ascent = face->ascender * scale;
    facts.descent = face->descender * scale;
    // The face reads from the caller's program bytes and belongs to the library, so it is released
    // first; by now the facts hold their own copies.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return facts;
}

// The Type0 font over the stored program `file`, added under a new "FXF" resource name.
std::string add_type0_font(cos::Document& doc, cos::Dictionary& font_resources,
                           const std::string& name, FaceFacts facts, const Object& file,
                           bool cff) {
    // The box is moved out of the facts here and the widths just below; only the glyph map is
    // still needed after that. CapHeight repeats the ascent, as FaceFacts carries no separate
    // capital height.
    const Object descriptor(doc.add_object(cos::Dictionary{
        {"Type", Object::name("FontDescriptor")},
        {"FontName", Object::name(name)},
        {"Flags", Object(32)},
        {"FontBBox", Object(std::move(facts.bbox))},
        {"ItalicAngle", Object(0)},
        {"Ascent", Object(facts.ascent)},
        {"Descent", Object(facts.descent)},
        {"CapHeight", Object(facts.ascent)},
        {"StemV", Object(80)},
        {cff ? "FontFile3" : "FontFile2", file},
    }));
    const Object cid_font =
        add_identity_cid_font(doc, name, descriptor, std::move(facts.widths), cff);
    const std::string cmap = to_unicode_cmap(facts.unicode_of_glyph);
    const Object to_unicode(doc.add_object(
        cos::Stream::new_flate({}, cos::ByteView(reinterpret_cast<const std::uint8_t*>(cmap.data()),
                                                 cmap.size()))));
    const Object type0(doc.add_object(cos::Dictionary{
        {"Type", Object::name("Font")},
        {"Subtype", Object::name("Type0")},
        {"BaseFont", Object::name(name)},
        {"Encoding", Object::name("Identity-H")},
        {"DescendantFonts", Object(cos::Array{cid_font})},
        {"ToUnicode", to_unicode},
    }));
    std::string resource;
    // Takes the lowest free number, so existing entries are never replaced: with FXF1 and FXF3
    // present the new font becomes FXF2.
    for (int n = 1;; ++n) {
        resource = fmt::format("FXF{}", n);
        if (!font_resources.contains_key(resource)) break;
    }
    font_resources.set(resource, type0);
    return resource;
}

// The first step of both entry points: the program is checked before FreeType or the subsetter
// opens it, and the name must keep at least one character after cleaning.
Result<std::string> checked_font_name(std::span<const std::uint8_t> program,
                                      std::string_view base_name) {
    FOLIONIX_TRY_VOID(check_font_program(program));
    std::string name = pdf_font_name(base_name);
    if (name.empty()) {
        return std::unexpected(
            Error(Error::Kind::UnreadableFont, "the font family name is invalid"));
    }
    return name;
}

}  // namespace

Result<std::string> embed_font_for_text(cos::Document& doc, cos::Dictionary& font_resources,
                                        std::span<const std::uint8_t> program,
                                        std::string_view base_name) {
    const std::string name = FOLIONIX_TRY(checked_font_name(program, base_name));
    FaceFacts facts = FOLIONIX_TRY(read_face(program, std::nullopt));
    // A program with CFF outlines is an OpenType FontFile3; TrueType outlines go in FontFile2.
    const bool cff = has_cff_outlines(program);
    // Only the program stream is shared with an earlier embedding; the descriptor, CID font,
    // ToUnicode map and resource name are new on each call.
    Object file;
    if (auto stored = find_stored_font_copy(doc, program)) {
        file = *stored;
    } else {
        // /Length1 on a CFF copy too: it is how a later embedding finds the stored copy.
        cos::Dictionary file_dict{{"Length1", Object(static_cast<std::int64_t>(program.size()))},
                                  {"FXFullFont", Object(true)}};
        if (cff) file_dict.set("Subtype", Object::name("OpenType"));
        file = Object(doc.add_object(cos::Stream::new_flate(std::move(file_dict), program)));
    }
    return add_type0_font(doc, font_resources, name, std::move(facts), file, cff);
}

Result<std::string> embed_font_subset_for_text(cos::Document& doc,
                                               cos::Dictionary& font_resources,
                                               std::span<const std::uint8_t> program,
                                               std::string_view base_name, std::string_view text) {
    const std::string name = FOLIONIX_TRY(checked_font_name(program, base_name));
    // Each distinct character is kept once, in order of first appearance, so repeated letters cost
    // no further glyph lookups.
    std::u32string characters;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (characters.find(step.code_point) == std::u32string::npos)
            characters.push_back(step.code_point);
        pos += step.length;
    }
    // Passing the characters, even when there are none, selects the restricted reading: an empty
    // text yields no glyphs rather than the whole character map.
    FaceFacts facts = FOLIONIX_TRY(read_face(program, characters));
    // The map's keys make this list ascending and free of duplicates, so the tag made from it
    // below doesn't depend on the order of letters in the text.
    std::vector<std::uint32_t> glyphs;
    for (const auto& [glyph, c] : facts.unicode_of_glyph) glyphs.push_back(glyph);
    const cos::Bytes cut = FOLIONIX_TRY(cut_program(program, glyphs, characters));
    const bool cff = has_cff_outlines(program);
    // Length1 is the size of the cut program, not of the original. The FXFullFont mark is absent
    // because this stream holds only part of the face.
    const Object file(doc.add_object(cos::Stream::new_flate(
        cff ? cos::Dictionary{{"Subtype", Object::name("OpenType")}}
            : cos::Dictionary{{"Length1", Object(static_cast<std::int64_t>(cut.size()))}},
        cut)));
    return add_type0_font(doc, font_resources, subset_tag(glyphs) + "+" + name, std::move(facts),
                          file, cff);
}

}  // namespace folionix::fonts
