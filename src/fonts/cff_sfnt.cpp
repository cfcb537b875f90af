#include "fonts/cff_sfnt.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_CID_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "fonts/freetype_face.hpp"
#include "fonts/sfnt_bytes.hpp"

namespace folionix::fonts {
namespace {

// An sfnt counts its glyphs in 16 bits.
constexpr std::size_t kMaxGlyphs = 0xFFFF;

constexpr std::uint32_t tag(const char (&t)[5]) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint8_t(t[3]);
}

std::int16_t clamp16(long v) {
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

}  // namespace

std::uint32_t BareCff::glyph_of_cid(std::uint32_t cid) const {
    const auto at = std::ranges::find(cid_of_glyph, cid);
    return at == cid_of_glyph.end() ? 0 : static_cast<std::uint32_t>(at - cid_of_glyph.begin());
}

std::optional<BareCff> read_bare_cff(std::span<const std::uint8_t> program) {
    // A CFF header: major version 1, then its own size of at least 4 bytes.
    if (program.size() < 4 || program[0] != 1 || program[2] < 4)
        return std::nullopt;
    const auto opened = open_memory_face(program);
    if (!opened)
        return std::nullopt;
    FT_Face raw_face = opened->face.get();
    if (FT_IS_SFNT(raw_face) || std::strcmp(FT_Get_Font_Format(raw_face), "CFF") != 0 ||
        raw_face->units_per_EM == 0)
        return std::nullopt;

    BareCff out;
    out.units_per_em = raw_face->units_per_EM;
    out.ascender = clamp16(raw_face->ascender);
    out.descender = clamp16(raw_face->descender);
    out.bbox = {clamp16(raw_face->bbox.xMin), clamp16(raw_face->bbox.yMin),
                clamp16(raw_face->bbox.xMax), clamp16(raw_face->bbox.yMax)};
    // FreeType numbers a CID-keyed program's glyphs by CID; its charset gives each glyph's CID
    // until the glyphs run out.
    const bool cid_keyed = FT_IS_CID_KEYED(raw_face);
    const auto glyphs = static_cast<std::size_t>(std::max<FT_Long>(raw_face->num_glyphs, 0));
    for (std::size_t gid = 0; gid < std::min(glyphs, kMaxGlyphs); ++gid) {
        FT_UInt index = static_cast<FT_UInt>(gid);
        if (cid_keyed) {
            FT_UInt cid = 0;
            if (FT_Get_CID_From_Glyph_Index(raw_face, index, &cid) != 0)
                break;
            out.cid_of_glyph.push_back(cid);
            index = cid;
        }
        FT_Fixed advance = 0;
        FT_Get_Advance(raw_face, index, FT_LOAD_NO_SCALE, &advance);
        out.advances.push_back(static_cast<std::uint16_t>(std::clamp<FT_Fixed>(advance, 0, 0xFFFF)));
    }
    if (out.advances.empty())
        return std::nullopt;
    return out;
}

std::vector<std::pair<std::uint32_t, cos::Bytes>> bare_cff_tables(
    std::span<const std::uint8_t> program, const BareCff& cff) {
    const auto count = static_cast<std::uint32_t>(cff.advances.size());
    cos::Bytes head;
    put_u32(head, 0x00010000);  // version
    put_u32(head, 0x00010000);  // font revision
    put_u32(head, 0);           // checksum adjustment
    put_u32(head, 0x5F0F3CF5);  // magic number
    put_u16(head, 0x000B);      // baseline at 0, left side bearing at 0, integer scaling
    put_u16(head, cff.units_per_em);
    for (int i = 0; i < 4; ++i)
        put_u32(head, 0);  // created and modified
    for (const std::int16_t v : cff.bbox)
        put_u16(head, static_cast<std::uint16_t>(v));
    put_u16(head, 0);  // style
    put_u16(head, 8);  // smallest readable size
    put_u16(head, 2);  // direction hint
    put_u16(head, 0);  // location format (no 'loca' in a CFF font)
    put_u16(head, 0);  // glyph data format

    cos::Bytes hhea;
    put_u32(hhea, 0x00010000);
    put_u16(hhea, static_cast<std::uint16_t>(cff.ascender));
    put_u16(hhea, static_cast<std::uint16_t>(cff.descender));
    put_u16(hhea, 0);  // line gap
    put_u16(hhea, *std::ranges::max_element(cff.advances));
    put_u16(hhea, 0);  // smallest left side bearing
    put_u16(hhea, 0);  // smallest right side bearing
    put_u16(hhea, static_cast<std::uint16_t>(cff.bbox[2]));
    put_u16(hhea, 1);  // caret slope rise
    put_u16(hhea, 0);  // caret slope run
    put_u16(hhea, 0);  // caret offset
    for (int i = 0; i < 4; ++i)
        put_u16(hhea, 0);
    put_u16(hhea, 0);  // metric data format
    put_u16(hhea, count);

    cos::Bytes hmtx;
    for (const std::uint16_t advance : cff.advances) {
        put_u16(hmtx, advance);
        put_u16(hmtx, 0);
    }

    cos::Bytes maxp;
    put_u32(maxp, 0x00005000);  // the short form CFF fonts use
    put_u16(maxp, count);

    std::vector<std::pair<std::uint32_t, cos::Bytes>> tables;
    tables.emplace_back(tag("CFF "), cos::Bytes(program.begin(), program.end()));
    tables.emplace_back(tag("head"), std::move(head));
    tables.emplace_back(tag("hhea"), std::move(hhea));
    tables.emplace_back(tag("hmtx"), std::move(hmtx));
    tables.emplace_back(tag("maxp"), std::move(maxp));
    return tables;
}

}  // namespace folionix::fonts
