// A bare CFF program (a PDF's FontFile3 of subtype Type1C or CIDFontType0C) set in the tables of
// an OpenType font, so that a rasteriser that looks glyphs up through an sfnt's character map
// can draw it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cos/document.hpp"

namespace folionix::fonts {

struct BareCff {
    // Per glyph id, in the program's order: the CID of a CID-keyed program (empty otherwise)
    // and the advance in font units.
    std::vector<std::uint32_t> cid_of_glyph;
    std::vector<std::uint16_t> advances;
    std::uint16_t units_per_em = 1000;
    std::int16_t ascender = 0;
    std::int16_t descender = 0;
    std::array<std::int16_t, 4> bbox{};

    // The glyph id of a CID-keyed program's CID; 0 when it has none.
    std::uint32_t glyph_of_cid(std::uint32_t cid) const;
};

// The program read as bare CFF; none for an sfnt, a Type 1 program or anything unreadable.
std::optional<BareCff> read_bare_cff(std::span<const std::uint8_t> program);

// The tables an OpenType font around the program needs besides its character map: 'CFF ',
// 'head', 'hhea', 'hmtx' and 'maxp', as (tag, bytes).
std::vector<std::pair<std::uint32_t, cos::Bytes>> bare_cff_tables(
    std::span<const std::uint8_t> program, const BareCff& cff);

}  // namespace folionix::fonts
