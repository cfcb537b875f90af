#include "fonts/cid_font_dict.hpp"
#include "fonts/font_embedding.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <fmt/format.h>

#include <cctype>
#include <map>

#include "base/try.hpp"
#include "fonts/font_program.hpp"
#include "fonts/stored_font_copy.hpp"

namespace folionix::fonts {

namespace {

using cos::Object;

// bfchar sections hold at most this many entries.
constexpr std::size_t kBfcharBlock = 100;

std::string pdf_font_name(std::string_view base) {
    std::string name;
    for (char c : base) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name.push_back(c);
    }
    return name;
}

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
        for (; it != unicode_of_glyph.end() && n < kBfcharBlock; ++it, ++n) {
            block += '<';
            hex16(block, it->first);
            block += "> <";
            const char32_t c = it->second;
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

}  // namespace

Result<std::string> embed_font_for_text(cos::Document& doc, cos::Dictionary& font_resources,
                                        std::span<const std::uint8_t> program,
                                        std::string_view base_name) {
    FOLIONIX_TRY_VOID(check_font_program(program));
    const std::string name = pdf_font_name(base_name);
    if (name.empty()) {
        return std::unexpected(
            Error(Error::Kind::UnreadableFont, "the font family name is invalid"));
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0,
                           &face) != 0 ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        return std::unexpected(Error(Error::Kind::UnreadableFont, "the font program can't be read"));
    }
    const double scale = 1000.0 / face->units_per_EM;
    // Each glyph's text: the lowest character the map sends to it.
    std::map<FT_UInt, char32_t> unicode_of_glyph;
    FT_UInt gid = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &gid); gid != 0; c = FT_Get_Next_Char(face, c, &gid)) {
        unicode_of_glyph.emplace(gid, static_cast<char32_t>(c));
    }
    cos::Array widths;
    for (const auto& [glyph, c] : unicode_of_glyph) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) continue;
        widths.push_back(Object(static_cast<std::int64_t>(glyph)));
        widths.push_back(Object(cos::Array{Object(static_cast<double>(advance) * scale)}));
    }
    const cos::Array bbox{Object(face->bbox.xMin * scale), Object(face->bbox.yMin * scale),
                          Object(face->bbox.xMax * scale), Object(face->bbox.yMax * scale)};
    const double ascent = face->ascender * scale;
    const double descent = face->descender * scale;
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // A program with CFF outlines is an OpenType FontFile3; TrueType outlines go in FontFile2.
    const bool cff = has_cff_outlines(program);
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
    const Object descriptor(doc.add_object(cos::Dictionary{
        {"Type", Object::name("FontDescriptor")},
        {"FontName", Object::name(name)},
        {"Flags", Object(32)},
        {"FontBBox", Object(bbox)},
        {"ItalicAngle", Object(0)},
        {"Ascent", Object(ascent)},
        {"Descent", Object(descent)},
        {"CapHeight", Object(ascent)},
        {"StemV", Object(80)},
        {cff ? "FontFile3" : "FontFile2", file},
    }));
    const Object cid_font = add_identity_cid_font(doc, name, descriptor, std::move(widths), cff);
    const std::string cmap = to_unicode_cmap(unicode_of_glyph);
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
    for (int n = 1;; ++n) {
        resource = fmt::format("FXF{}", n);
        if (!font_resources.contains_key(resource)) break;
    }
    font_resources.set(resource, type0);
    return resource;
}

}  // namespace folionix::fonts
