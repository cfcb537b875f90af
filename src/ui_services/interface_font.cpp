/*
 * Works out how far an interface font must move vertically to sit on the line like the reference
 * font. FreeType opens the font from memory, the raw head, OS/2 and hhea tables give its line
 * metrics in ems, and the placement compares them with the reference's. Built-in names return
 * early and are never parsed.
 */
#include "ui_services/interface_font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <vector>

namespace folionix::ui::theme {

namespace {

// The raw bytes of one table of the face; empty when it is missing.
std::vector<std::uint8_t> raw_table(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    // With a null buffer FreeType only reports the table's length, which then sizes the buffer for
    // the second call.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) {
        return {};
    }
    std::vector<std::uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) {
        return {};
    }
    return bytes;
}

// Font tables are big-endian: bytes 03 E8 give 1000. Callers check the table's size first, as
// nothing is checked here.
std::uint16_t u16_at(const std::vector<std::uint8_t>& t, std::size_t at) {
    return static_cast<std::uint16_t>(t[at] << 8 | t[at + 1]);
}

std::int16_t s16_at(const std::vector<std::uint8_t>& t, std::size_t at) {
    return static_cast<std::int16_t>(u16_at(t, at));
}

std::optional<VerticalMetrics> metrics_of(FT_Face face) {
    const auto head = raw_table(face, TTAG_head);
    const auto os2 = raw_table(face, TTAG_OS2);
    const auto hhea = raw_table(face, TTAG_hhea);
    // A head table that is too short counts as zero units per em, which ends in no metrics below.
    const double units_per_em = head.size() >= 54 ? u16_at(head, 18) : 0;
    const bool os2_usable = os2.size() >= 78;
    // OS/2 offsets: fsSelection 62, sTypoAscender 68, sTypoDescender 70, sTypoLineGap 72,
    // usWinAscent 74, usWinDescent 76.
    double ascent = 0, descent = 0, line_gap = 0;
    const auto typographic = [&] {
        ascent = s16_at(os2, 68);
        descent = s16_at(os2, 70);
        line_gap = s16_at(os2, 72);
    };
    if (os2_usable && (u16_at(os2, 62) & 0x80) != 0) {
        typographic();
    } else if (hhea.size() >= 36) {
        ascent = s16_at(hhea, 4);
        descent = s16_at(hhea, 6);
        line_gap = s16_at(hhea, 8);
        if (ascent == 0 && descent == 0 && os2_usable) {
            if (s16_at(os2, 68) == 0 && s16_at(os2, 70) == 0) {
                ascent = u16_at(os2, 74);
                // usWinDescent is stored as a positive distance below the baseline, so it is
                // negated to match the other descents.
                descent = -static_cast<double>(u16_at(os2, 76));
            } else {
                typographic();
            }
        }
    }
    // This must come before the divisions.
    if (units_per_em == 0) {
        return std::nullopt;
    }
    VerticalMetrics m{ascent / units_per_em, descent / units_per_em, line_gap / units_per_em};
    if (!std::isfinite(m.ascent) || !std::isfinite(m.descent) || !std::isfinite(m.line_gap)) {
        return std::nullopt;
    }
    return m;
}

}  // namespace

std::optional<VerticalMetrics> vertical_metrics(std::span<const std::uint8_t> font,
                                                unsigned face_index) {
    FT_Library library = nullptr;
    if (font.empty() || FT_Init_FreeType(&library) != 0) {
        return std::nullopt;
    }
    std::optional<VerticalMetrics> metrics;
    FT_Face face = nullptr;
    // FreeType reads the caller's bytes in place, so they must outlive the face, which is closed
    // before returning.
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()),
                           static_cast<FT_Long>(face_index), &face) == 0) {
        metrics = metrics_of(face);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return metrics;
}

InterfaceFontPlacement interface_font_placement(std::string_view name,
                                                std::span<const std::uint8_t> font,
                                                std::span<const std::uint8_t> reference,
                                                bool caller_flag, unsigned face_index) {
    if (name == "Inter" || name == "Inter-Medium" || name == "Inter-SemiBold") {
        return {0, true};
    }
    if (name == "JetBrainsMono") {
        return {0, caller_flag};
    }
    const auto mine = vertical_metrics(font, face_index);
    const auto ref = vertical_metrics(reference);
    if (!mine || !ref) {
        return {0, true};
    }
    // Half of ascent plus descent is the middle of the glyph box. With 1.0, -0.2 and gap 0.1
    // against a reference of 0.96, -0.24 and gap 0, the shift is 0.8 - 0.72 - 0.1 = -0.02, giving
    // an offset of 0.01 em.
    const double shift = (mine->ascent + mine->descent) - (ref->ascent + ref->descent) +
                         ref->line_gap - mine->line_gap;
    return {static_cast<float>(-0.5 * shift), true};
}

}  // namespace folionix::ui::theme
