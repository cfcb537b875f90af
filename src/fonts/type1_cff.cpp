/*
 * Opens the program with FreeType, turns each wanted glyph into a Type 2 charstring through
 * outline callbacks, and assembles the CFF in memory. The parts follow one another as header, name
 * INDEX, top DICT INDEX, string INDEX, empty global subroutine INDEX, charset, charstrings and
 * Private DICT. The top DICT holds offsets of parts that come after it, so it is built twice: once
 * with zeros to learn its size, once with the real offsets. That works only while both builds have
 * the same length.
 */
#include "fonts/type1_cff.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "fonts/freetype_face.hpp"

namespace folionix::fonts {
namespace {

// A CFF font counts its glyphs, and its strings' ids, in 16 bits.
constexpr std::size_t kMaxGlyphs = 0xFFFF - 391;

// A Type 2 charstring operand.
void put_number(cos::Bytes& out, long v) {
    // Small values take one byte, those up to 1131 either way take two, the rest three. 500 leaves
    // 392 after the subtraction, which gives bytes 248 and 136; -500 gives 252 and 136.
    if (v >= -107 && v <= 107) {
        out.push_back(static_cast<std::uint8_t>(v + 139));
    } else if (v >= 108 && v <= 1131) {
        v -= 108;
        out.push_back(static_cast<std::uint8_t>((v >> 8) + 247));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    } else if (v >= -1131 && v <= -108) {
        v = -v - 108;
        out.push_back(static_cast<std::uint8_t>((v >> 8) + 251));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    } else {
        // Values outside 16 bits are pinned to the nearest limit. The unsigned cast keeps the
        // two's complement bits, so -2000 is written as 28, F8, 30 (the last two in hex).
        const auto s = static_cast<std::uint16_t>(std::clamp<long>(v, -32768, 32767));
        out.push_back(28);
        out.push_back(static_cast<std::uint8_t>(s >> 8));
        out.push_back(static_cast<std::uint8_t>(s));
    }
}

// A DICT integer in its five-byte form, so offsets can be written before they are known.
void put_dict_offset(cos::Bytes& out, std::uint32_t v) {
    out.push_back(29);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A DICT integer in its signed 16-bit form: readers take the five-byte form as unsigned.
void put_dict_short(cos::Bytes& out, long v) {
    const auto s = static_cast<std::uint16_t>(std::clamp<long>(v, -32768, 32767));
    out.push_back(28);
    out.push_back(static_cast<std::uint8_t>(s >> 8));
    out.push_back(static_cast<std::uint8_t>(s));
}

// A DICT real, in the nibbles of its decimal text.
void put_dict_real(cos::Bytes& out, double v) {
    // 1/2048 prints as 0.00048828125 and becomes 30 followed by the hex bytes 0A 00 04 88 28 12
    // 5F.
    const std::string text = fmt::format("{:.8g}", v);
    std::vector<std::uint8_t> nibbles;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            nibbles.push_back(static_cast<std::uint8_t>(c - '0'));
        else if (c == '.')
            nibbles.push_back(0xA);
        else if (c == '-')
            nibbles.push_back(0xE);
        else if ((c == 'e' || c == 'E') && i + 1 < text.size() && text[i + 1] == '-') {
            // The format has a single nibble for "E-", so the minus sign is consumed here; a plus
            // sign has no nibble and is skipped below.
            nibbles.push_back(0xC);
            ++i;
        } else if (c == 'e' || c == 'E') {
            nibbles.push_back(0xB);
            if (i + 1 < text.size() && text[i + 1] == '+')
                ++i;
        }
    }
    // An F nibble ends the number; a second one fills the last byte when the count is odd.
    nibbles.push_back(0xF);
    if (nibbles.size() % 2 != 0)
        nibbles.push_back(0xF);
    out.push_back(30);
    for (std::size_t i = 0; i < nibbles.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>((nibbles[i] << 4) | nibbles[i + 1]));
}

// A CFF INDEX of the items, with four-byte offsets.
void put_index(cos::Bytes& out, const std::vector<cos::Bytes>& items) {
    // The count field has 16 bits, so callers must not pass more than 65535 items. An empty INDEX
    // consists of these two bytes alone.
    const auto count = static_cast<std::uint16_t>(items.size());
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    out.push_back(static_cast<std::uint8_t>(count));
    if (items.empty())
        return;
    out.push_back(4);
    // Offsets count from the byte before the data, hence the start at 1, and there is one more of
    // them than items, the last marking the end. Items of 3 and 5 bytes give 1, 4, 9.
    std::uint32_t offset = 1;
    const auto put_offset = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put_offset(offset);
    for (const cos::Bytes& item : items) {
        offset += static_cast<std::uint32_t>(item.size());
        put_offset(offset);
    }
    for (const cos::Bytes& item : items)
        out.insert(out.end(), item.begin(), item.end());
}

// One glyph's outline as a Type 2 charstring: its advance, then each contour as relative
// moves, lines and curves (quadratic pieces raised to cubic ones).
class Charstring {
  public:
    // The advance must come before any path operator: a Type 2 interpreter takes the extra leading
    // operand as the width, relative to the nominal width, which type1_as_cff sets to 0.
    explicit Charstring(long advance) { put_number(out_, advance); }

    cos::Bytes finish() && {
        out_.push_back(14);  // endchar
        return std::move(out_);
    }

    // FreeType takes plain function pointers, so these callbacks are static and receive the object
    // as the user pointer; returning 0 lets the decomposition go on. No closing operator is
    // needed, as Type 2 closes a contour at the next move or at endchar.
    static int move_to(const FT_Vector* to, void* self) {
        auto& s = *static_cast<Charstring*>(self);
        s.point(*to);
        s.out_.push_back(21);  // rmoveto
        return 0;
    }
    static int line_to(const FT_Vector* to, void* self) {
        auto& s = *static_cast<Charstring*>(self);
        s.point(*to);
        s.out_.push_back(5);  // rlineto
        return 0;
    }
    static int conic_to(const FT_Vector* control, const FT_Vector* to, void* self) {
        auto& s = *static_cast<Charstring*>(self);
        // Each cubic control point lies two thirds of the way from an end point to the quadratic
        // one. With x running 0, 30, 60 the new controls are at 20 and 40. Integer division drops
        // fractions, but the end point stays exact, so the rounding does not build up along the
        // contour.
        const FT_Vector from = s.at_;
        const FT_Vector c1{from.x + (2 * (control->x - from.x)) / 3,
                           from.y + (2 * (control->y - from.y)) / 3};
        const FT_Vector c2{to->x + (2 * (control->x - to->x)) / 3,
                           to->y + (2 * (control->y - to->y)) / 3};
        return cubic_to(&c1, &c2, to, self);
    }
    static int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to,
                        void* self) {
        auto& s = *static_cast<Charstring*>(self);
        s.point(*c1);
        s.point(*c2);
        s.point(*to);
        s.out_.push_back(8);  // rrcurveto
        return 0;
    }

  private:
    void point(const FT_Vector& p) {
        put_number(out_, p.x - at_.x);
        put_number(out_, p.y - at_.y);
        // The next operand pair is relative to this point, so skipping the update would shift the
        // rest of the glyph.
        at_ = p;
    }

    cos::Bytes out_;
    FT_Vector at_{0, 0};
};

cos::Bytes glyph_charstring(FT_Face face, FT_UInt glyph) {
    // Without scaling, FreeType gives the outline and advance in font units, which are what the
    // charstring stores. A glyph that fails to load becomes blank with advance 0.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
        0)
        return Charstring(0).finish();
    const FT_GlyphSlot slot = face->glyph;
    Charstring charstring(std::lround(static_cast<double>(slot->advance.x)));
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        static const FT_Outline_Funcs funcs{&Charstring::move_to, &Charstring::line_to,
                                            &Charstring::conic_to, &Charstring::cubic_to, 0, 0};
        // The path is drawn into a copy, so a decomposition that fails midway leaves the original
        // with just its advance, and the glyph comes out blank at its proper width.
        Charstring path = charstring;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &path) == 0)
            return std::move(path).finish();
    }
    return std::move(charstring).finish();
}

}  // namespace

std::optional<cos::Bytes> type1_as_cff(std::span<const std::uint8_t> program,
                                       std::span<const std::uint32_t> keep) {
    const auto opened = open_memory_face(program);
    if (!opened)
        return std::nullopt;
    FT_Face raw_face = opened->face.get();
    if (std::strcmp(FT_Get_Font_Format(raw_face), "Type 1") != 0 || raw_face->num_glyphs <= 0 ||
        raw_face->units_per_EM == 0)
        return std::nullopt;
    std::vector<FT_UInt> glyphs{0};
    for (const std::uint32_t gid : keep) {
        // The limit counts .notdef too; ids past it are dropped. It keeps the string ids below
        // within their 16 bits.
        if (glyphs.size() == kMaxGlyphs)
            break;
        glyphs.push_back(gid);
    }

    // Glyph names are kept (each in the string table, the charset pointing at it), so a
    // rasteriser that looks glyphs up by name finds the same ones.
    std::vector<cos::Bytes> charstrings, strings;
    cos::Bytes charset{0};  // format 0: a string id per glyph after .notdef
    for (const FT_UInt gid : glyphs) {
        charstrings.push_back(glyph_charstring(raw_face, gid));
        if (gid == 0)
            continue;
        char name[128] = {};
        if (!FT_HAS_GLYPH_NAMES(raw_face) ||
            FT_Get_Glyph_Name(raw_face, gid, name, sizeof name) != 0 || name[0] == 0)
            std::snprintf(name, sizeof name, "g%u", gid);
        strings.emplace_back(name, name + std::strlen(name));
        // Ids 0 to 390 belong to the standard CFF strings, so the first name stored here is 391
        // and the second 392, written as bytes 1 and 136.
        const auto sid = static_cast<std::uint16_t>(391 + strings.size() - 1);
        charset.push_back(static_cast<std::uint8_t>(sid >> 8));
        charset.push_back(static_cast<std::uint8_t>(sid));
    }

    const char* ps_name = FT_Get_Postscript_Name(raw_face);
    const std::string font_name = ps_name && *ps_name ? ps_name : "Type1";
    const cos::Bytes private_dict{139, 20, 139, 21};  // default and nominal width 0

    // The top DICT, its offsets filled in once the parts before them are placed.
    const auto top_dict = [&](std::uint32_t charset_at, std::uint32_t charstrings_at,
                              std::uint32_t private_at) {
        cos::Bytes dict;
        // 1000 units per em is the CFF default, so the matrix is written only for other sizes. In
        // a DICT the operands come before their operator, which fixes the order of the pushes
        // here.
        if (raw_face->units_per_EM != 1000) {
            const double scale = 1.0 / raw_face->units_per_EM;
            for (const double v : {scale, 0.0, 0.0, scale, 0.0, 0.0})
                put_dict_real(dict, v);
            dict.push_back(12);
            dict.push_back(7);  // FontMatrix
        }
        // The box gives the font its ascent and descent where no table of the sfnt does.
        const FT_BBox& box = raw_face->bbox;
        for (const FT_Pos v : {box.xMin, box.yMin, box.xMax, box.yMax})
            put_dict_short(dict, v);
        dict.push_back(5);  // FontBBox
        put_dict_offset(dict, charset_at);
        dict.push_back(15);
        put_dict_offset(dict, charstrings_at);
        dict.push_back(17);
        // The Private operator takes two operands, size first and then offset.
        put_dict_offset(dict, static_cast<std::uint32_t>(private_dict.size()));
        put_dict_offset(dict, private_at);
        dict.push_back(18);
        return dict;
    };
    // Version 1.0, a header of 4 bytes, and offsets of 4 bytes.
    cos::Bytes head{1, 0, 4, 4};
    put_index(head, {cos::Bytes(font_name.begin(), font_name.end())});
    cos::Bytes top_index;
    // This build serves only for its size. The offsets take five bytes whatever their value and
    // the rest depends on the face alone, so the final DICT is equally long.
    put_index(top_index, {top_dict(0, 0, 0)});
    cos::Bytes tail;
    put_index(tail, strings);
    put_index(tail, {});  // no global subroutines
    // Each offset is the total length of what has been placed before the part, so it must be taken
    // before that part is appended to tail.
    const auto charset_at = static_cast<std::uint32_t>(head.size() + top_index.size() + tail.size());
    tail.insert(tail.end(), charset.begin(), charset.end());
    const auto charstrings_at = static_cast<std::uint32_t>(charset_at + charset.size());
    put_index(tail, charstrings);
    const auto private_at =
        static_cast<std::uint32_t>(head.size() + top_index.size() + tail.size());
    tail.insert(tail.end(), private_dict.begin(), private_dict.end());

    cos::Bytes out = std::move(head);
    put_index(out, {top_dict(charset_at, charstrings_at, private_at)});
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace folionix::fonts
