/*
 * Rebuilds a font program as an sfnt file with a newly written 'cmap' table, and prepares the
 * pairs that go into it. code_character_map turns a font's codes into character and glyph pairs,
 * adding private characters for glyphs a plain lookup would miss; its `glyphs` list has the form
 * with_unicode_map takes. That function filters the pairs, brings the outlines into table form
 * (converted Type 1, wrapped CFF or the sfnt's own tables), adds the map and writes the directory
 * and tables. Any renumbering of glyphs has to be done before the map is written.
 */
#include "fonts/sfnt_unicode_map.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "base/utf8.hpp"
#include "fonts/cff_sfnt.hpp"
#include "fonts/sfnt_bytes.hpp"
#include "fonts/type1_cff.hpp"

namespace folionix::fonts {
namespace {

// The caller must have made sure that the four bytes from `at` exist; read_u16 likewise needs its
// two.
std::uint32_t read_u32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

std::uint16_t read_u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

// Sums the table as big-endian 32-bit words modulo 2^32, a short last word filled up with zeros:
// the bytes 00 00 00 01 02 give 1 + 0x02000000 = 0x02000001.
std::uint32_t table_checksum(std::span<const std::uint8_t> table) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? table[i + k] : 0);
        sum += word;
    }
    return sum;
}

// A format 4 subtable with one segment per character: small subset fonts need no more.
cos::Bytes unicode_cmap_table(const std::map<char32_t, std::uint32_t>& glyphs) {
    // One segment more than there are characters, since the format has to end with a segment for
    // 0xFFFF. Two characters make 3 segments: length 16 + 24 = 40, doubled count 6, search range
    // 4, selector 1, range shift 2.
    const std::size_t segments = glyphs.size() + 1;
    std::uint32_t search = 1, selector = 0;
    while (search * 2 <= segments) {
        search *= 2;
        ++selector;
    }
    cos::Bytes sub;
    put_u16(sub, 4);
    put_u16(sub, static_cast<std::uint32_t>(16 + 8 * segments));
    put_u16(sub, 0);
    put_u16(sub, static_cast<std::uint32_t>(2 * segments));
    put_u16(sub, 2 * search);
    put_u16(sub, selector);
    put_u16(sub, static_cast<std::uint32_t>(2 * segments - 2 * search));
    // End codes come first and start codes after the pad; the two lists are equal because a
    // segment spans one character. The std::map yields its characters in rising order, which a
    // reader's search through the segments relies on.
    for (const auto& [c, gid] : glyphs) put_u16(sub, c);
    put_u16(sub, 0xFFFF);
    put_u16(sub, 0);  // reserved pad
    for (const auto& [c, gid] : glyphs) put_u16(sub, c);
    put_u16(sub, 0xFFFF);
    // A reader adds the delta to the character modulo 65536. For 'A' (0x41) and glyph 3 the delta
    // is 0xFFC2, and 0x41 + 0xFFC2 = 0x10003 leaves 3.
    for (const auto& [c, gid] : glyphs) put_u16(sub, (gid - c) & 0xFFFF);
    // The closing segment's delta: 0xFFFF + 1 wraps to glyph 0, the missing glyph.
    put_u16(sub, 1);
    // A range offset of zero tells the reader to use the delta alone, so no glyph id array
    // follows.
    for (std::size_t i = 0; i < segments; ++i) put_u16(sub, 0);
    cos::Bytes table;
    put_u16(table, 0);
    put_u16(table, 1);
    put_u16(table, 3);
    put_u16(table, 1);
    // The subtable starts right after the 4-byte header and the single 8-byte record.
    put_u32(table, 12);
    table.insert(table.end(), sub.begin(), sub.end());
    return table;
}

}  // namespace

CodeCharacterMap code_character_map(const std::vector<CodeGlyph>& codes) {
    // The Basic Multilingual Plane's private-use area: the toolkits that draw by character
    // reach no further.
    constexpr char32_t first_private = 0xE000, last_private = 0xF8FF;
    CodeCharacterMap out;
    // Filled from all codes before any private character is handed out, because one that a later
    // code reads as must already count as taken.
    std::map<char32_t, std::uint32_t> first_glyph;
    for (const CodeGlyph& g : codes) {
        out.glyphs.emplace_back(g.character, g.glyph);
        first_glyph.try_emplace(g.character, g.glyph);
    }
    std::map<std::uint32_t, char32_t> private_of_glyph;
    char32_t next = first_private;
    for (const CodeGlyph& g : codes) {
        const bool wide = g.character > 0xFFFF;
        // If codes 1 and 2 both read as 'a' but draw glyphs 5 and 9, 'a' itself serves code 1,
        // which is skipped, while code 2 goes on and gets U+E000 for glyph 9. Glyph ids above
        // 0xFFFF don't fit the map's 16-bit fields.
        if ((!wide && first_glyph[g.character] == g.glyph) || g.glyph > 0xFFFF)
            continue;
        // Codes that draw the same glyph share one private character; the 0 only holds the place
        // until one is chosen below.
        auto [at, added] = private_of_glyph.try_emplace(g.glyph, 0);
        if (added) {
            while (next <= last_private && first_glyph.contains(next))
                ++next;
            if (next > last_private) {
                private_of_glyph.erase(at);
                break;
            }
            at->second = next++;
            out.glyphs.emplace_back(at->second, g.glyph);
        }
        if (wide)
            out.wide_characters.emplace(g.character, at->second);
        else
            out.private_codes.emplace(g.code, at->second);
    }
    return out;
}

std::optional<cos::Bytes> with_unicode_map(std::span<const std::uint8_t> program,
                                           const UnicodeGlyphs& glyphs) {
    if (program.size() < 12)
        return std::nullopt;
    std::map<char32_t, std::uint32_t> map;
    for (const auto& [c, gid] : glyphs) {
        // 0xFFFF is left out because the closing segment uses it, and glyph 0 because it stands
        // for a missing glyph.
        if (c > 0 && c < 0xFFFF && gid > 0 && gid <= 0xFFFF)
            map.emplace(c, gid);
    }
    if (map.empty())
        return std::nullopt;
    // The tables kept, in their order, with the new map in the old one's place (or added).
    struct Table {
        std::uint32_t tag;
        cos::Bytes bytes;
    };
    std::vector<Table> tables;
    constexpr std::uint32_t cmap_tag = 0x636D6170;
    std::uint32_t version = read_u32(program, 0);
    // A Type 1 program is carried as the CFF program of only the glyphs the map reaches,
    // renumbered in the order of their first character.
    std::optional<cos::Bytes> from_type1;
    if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F) {
        std::vector<std::uint32_t> keep;
        std::map<std::uint32_t, std::uint32_t> renumbered;
        for (const auto& [c, gid] : map) {
            // New ids start at 1, as glyph 0 stays the missing glyph. With A on glyph 40, B on 12
            // and C on 40, `keep` becomes {40, 12} and the map A to 1, B to 2, C to 1.
            if (renumbered.emplace(gid, static_cast<std::uint32_t>(keep.size() + 1)).second)
                keep.push_back(gid);
        }
        from_type1 = type1_as_cff(program, keep);
        if (from_type1) {
            for (auto& [c, gid] : map)
                gid = renumbered[gid];
        }
    }
    // The span may point into `from_type1`, which therefore has to live until the tables are
    // built.
    const std::span<const std::uint8_t> cff_program =
        from_type1 ? std::span<const std::uint8_t>(*from_type1) : program;
    if (const auto cff = read_bare_cff(cff_program)) {
        // A bare CFF program becomes an OpenType font with CFF outlines.
        for (auto& [tag, bytes] : bare_cff_tables(cff_program, *cff))
            tables.push_back({tag, std::move(bytes)});
        version = 0x4F54544F;  // 'OTTO'
    } else {
        if (version != 0x00010000 && version != 0x74727565 /* 'true' */ &&
            version != 0x4F54544F /* 'OTTO' */)
            return std::nullopt;
        const std::size_t count = read_u16(program, 4);
        // The whole directory, 16 bytes a table after the 12-byte header, must lie inside the
        // program before its records are read.
        if (12 + 16 * count > program.size())
            return std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t record = 12 + 16 * i;
            const std::uint32_t tag = read_u32(program, record);
            const std::uint32_t offset = read_u32(program, record + 8);
            const std::uint32_t length = read_u32(program, record + 12);
            // Skipped before its range is looked at, so an old map with a bad range doesn't stop
            // the rebuild.
            if (tag == cmap_tag)
                continue;
            // Written as a subtraction because offset + length, summed in 32 bits, could wrap
            // around and pass.
            if (offset > program.size() || length > program.size() - offset)
                return std::nullopt;
            tables.push_back(
                {tag, cos::Bytes(program.begin() + offset, program.begin() + offset + length)});
        }
    }
    tables.push_back({cmap_tag, unicode_cmap_table(map)});
    // The directory has to be in rising tag order, since readers may search it by halving.
    std::ranges::sort(tables, {}, &Table::tag);

    // The directory's search fields come from the largest power of two not above the table count:
    // 10 tables give 8, so they are 128, 3 and 32.
    std::uint32_t search = 1, selector = 0;
    while (search * 2 <= tables.size()) {
        search *= 2;
        ++selector;
    }
    cos::Bytes out;
    put_u32(out, version);
    put_u16(out, static_cast<std::uint32_t>(tables.size()));
    put_u16(out, search * 16);
    put_u16(out, selector);
    put_u16(out, static_cast<std::uint32_t>(tables.size() * 16 - search * 16));
    std::size_t offset = 12 + 16 * tables.size();
    for (const Table& t : tables) {
        put_u32(out, t.tag);
        put_u32(out, table_checksum(t.bytes));
        put_u32(out, static_cast<std::uint32_t>(offset));
        put_u32(out, static_cast<std::uint32_t>(t.bytes.size()));
        // The directory holds the exact length, but the next offset is rounded up to a multiple of
        // 4: a 5-byte table moves it on by 8.
        offset += (t.bytes.size() + 3) & ~std::size_t{3};
    }
    for (const Table& t : tables) {
        out.insert(out.end(), t.bytes.begin(), t.bytes.end());
        // Must pad by the same rule as the offsets above. Header and directory take a multiple of
        // 4 bytes, so rounding the whole output pads each table alike.
        out.resize((out.size() + 3) & ~std::size_t{3}, 0);
    }
    return out;
}

}  // namespace folionix::fonts
