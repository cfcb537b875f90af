/*
 * Writes a run of shaped glyphs into a PDF document as a composite font of its own. The glyph list
 * is the shared thread: its order sets the codes, and its ids drive the cut, the widths, the
 * subset tag and the code-to-glyph CMap, while its texts feed the ToUnicode map. Measuring and
 * cutting come first and the document is changed only afterwards, so a refusal leaves both it and
 * the font resources as they were. Glyph ids serve as CIDs throughout, which works because
 * cut_program leaves them unchanged.
 */
#include "fonts/cid_font_dict.hpp"
#include "fonts/shaped_subset.hpp"

#include <fmt/format.h>
#include <hb.h>

#include <cctype>

#include "base/utf8.hpp"
#include "fonts/program_subset.hpp"

namespace folionix::fonts {

namespace {

using cos::Object;

// The codes are two bytes counted from 1.
constexpr std::size_t kMaxShapedGlyphs = 0xFFFF;
// A CMap section may hold at most 100 entries, so longer lists are split into blocks.
constexpr std::size_t kCmapBlock = 100;

// A glyph without text still maps to something, so a copy gives U+FFFD instead of nothing.
std::string cmap_text_hex(std::string_view text) {
    std::string hex = base::utf16_hex(text);
    return hex.empty() ? "FFFD" : hex;
}

// `entry` is given an index counted from 0 and returns a whole line with its line end. 250 entries
// are written as blocks of 100, 100 and 50; a count of 0 gives a CMap without any block.
std::string cmap_program(std::string_view name, std::string_view section, std::size_t count,
                         const auto& entry) {
    std::string out = fmt::format(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
        "/CMapName /{} def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n",
        name);
    for (std::size_t start = 0; start < count; start += kCmapBlock) {
        const std::size_t n = std::min(kCmapBlock, count - start);
        out += fmt::format("{} begin{}\n", n, section);
        for (std::size_t i = start; i < start + n; ++i) out += entry(i);
        out += fmt::format("end{}\n", section);
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

cos::Object flate_stream(cos::Dictionary dict, std::string_view text) {
    return cos::Stream::new_flate(
        std::move(dict),
        cos::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

Result<std::string> embed_shaped_subset(cos::Document& doc, cos::Dictionary& font_resources,
                                        std::span<const std::uint8_t> program,
                                        std::string_view face_name,
                                        std::span<const ShapedGlyph> glyphs) {
    std::string name;
    // The name becomes part of a PDF name, so spaces and other punctuation are dropped: "Noto
    // Sans" turns into "NotoSans". A name with nothing left is refused. The cast is needed because
    // isalnum is undefined for negative char values.
    for (char c : face_name) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name.push_back(c);
    }
    if (name.empty()) return std::unexpected(Error::unreadable("the font family name is invalid"));
    if (glyphs.size() > kMaxShapedGlyphs) {
        return std::unexpected(Error::unreadable("shaped row exceeds its geometry budget"));
    }

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                     static_cast<unsigned>(program.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // Widths and extents are measured on the full program, not on the cut one; the ids mean the
    // same glyphs in both.
    hb_font_t* font = hb_font_create(face);
    // Turns font units into the thousandths of an em that PDF uses: at 2048 units an advance of
    // 1229 becomes about 600.1. A reported size of 0 counts as 1000, which avoids a division by
    // zero.
    const double scale = 1000.0 / (hb_face_get_upem(face) == 0 ? 1000 : hb_face_get_upem(face));
    const auto release = [&] {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    };
    std::vector<std::uint32_t> glyph_ids;
    glyph_ids.reserve(glyphs.size());
    // Kept in code order with repeats, since the subset tag depends on the sequence.
    for (const ShapedGlyph& g : glyphs) glyph_ids.push_back(g.glyph);
    auto cut = cut_program(program, glyph_ids);
    if (!cut) {
        release();
        return std::unexpected(cut.error());
    }
    const cos::Bytes subset_bytes = std::move(*cut);

    cos::Array widths;
    // Each glyph adds its id and a one-element list, for example 36 [600], to the width array,
    // where CIDs are the keys. A glyph that occurs twice is listed twice with the same width.
    for (const ShapedGlyph& g : glyphs) {
        widths.push_back(Object(static_cast<std::int64_t>(g.glyph)));
        widths.push_back(
            Object(cos::Array{Object(hb_font_get_glyph_h_advance(font, g.glyph) * scale)}));
    }
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font, &extents);
    // The last use of the HarfBuzz objects is behind; what follows needs only the extents copied
    // out and the caller's bytes.
    release();

    // Codes are written in hexadecimal and glyph ids in decimal: a third glyph with id 57 gives
    // "<0003> 57".
    const std::string glyph_map = cmap_program("FXGlyphs", "cidchar", glyphs.size(), [&](std::size_t i) {
        return fmt::format("<{:04X}> {}\n", i + 1, glyphs[i].glyph);
    });
    // Because codes belong to positions and not to glyphs, one glyph used twice can still carry a
    // different text each time.
    const std::string unicode_map = cmap_program("FXUnicode", "bfchar", glyphs.size(), [&](std::size_t i) {
        return fmt::format("<{:04X}> <{}>\n", i + 1, cmap_text_hex(glyphs[i].text));
    });
    // A program with CFF outlines is an OpenType FontFile3; TrueType outlines go in FontFile2.
    const bool cff = has_cff_outlines(program);
    // From here on the name has the subset form, such as "ABCDEF+NotoSans", and the descriptor,
    // the CID font and the Type0 font all have to use this same one.
    name = subset_tag(glyph_ids) + "+" + name;
    // Objects are added from the inside out, because each one needs the reference of the one it
    // points to. Length1 is the size of the TrueType data before compression.
    const Object file(doc.add_object(cos::Stream::new_flate(
        cff ? cos::Dictionary{{"Subtype", Object::name("OpenType")}}
            : cos::Dictionary{{"Length1", Object(static_cast<std::int64_t>(subset_bytes.size()))}},
        subset_bytes)));
    // Only the ascent and descent are measured. The box takes them as its top and bottom with a
    // fixed width of 1000, the cap height repeats the ascent, and flags, angle and stem width are
    // constants.
    const Object descriptor(doc.add_object(cos::Dictionary{
        {"Type", Object::name("FontDescriptor")},
        {"FontName", Object::name(name)},
        {"Flags", Object(4)},
        {"FontBBox", Object(cos::Array{Object(0), Object(extents.descender * scale),
                                       Object(1000), Object(extents.ascender * scale)})},
        {"ItalicAngle", Object(0)},
        {"Ascent", Object(extents.ascender * scale)},
        {"Descent", Object(extents.descender * scale)},
        {"CapHeight", Object(extents.ascender * scale)},
        {"StemV", Object(80)},
        {cff ? "FontFile3" : "FontFile2", file},
    }));
    const Object cid_font = add_identity_cid_font(doc, name, descriptor, std::move(widths), cff);
    // The name and system info repeat what the CMap's own text declares, so a change to one must
    // be made in the other.
    const Object encoding(doc.add_object(flate_stream(
        cos::Dictionary{{"Type", Object::name("CMap")},
                        {"CMapName", Object::name("FXGlyphs")},
                        {"CIDSystemInfo",
                         Object(cos::Dictionary{{"Registry", Object::string("Adobe")},
                                                {"Ordering", Object::string("Identity")},
                                                {"Supplement", Object(0)}})}},
        glyph_map)));
    const Object to_unicode(doc.add_object(flate_stream({}, unicode_map)));
    const Object type0(doc.add_object(cos::Dictionary{
        {"Type", Object::name("Font")},
        {"Subtype", Object::name("Type0")},
        {"BaseFont", Object::name(name)},
        {"Encoding", encoding},
        {"DescendantFonts", Object(cos::Array{cid_font})},
        {"ToUnicode", to_unicode},
    }));
    std::string resource;
    // Takes the lowest free number, so an existing font is never replaced: with FXS1 and FXS3
    // present the new one is FXS2.
    for (int n = 1;; ++n) {
        resource = fmt::format("FXS{}", n);
        if (!font_resources.contains_key(resource)) break;
    }
    font_resources.set(resource, type0);
    return resource;
}

}  // namespace folionix::fonts
