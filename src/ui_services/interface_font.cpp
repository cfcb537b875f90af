#include "ui_services/interface_font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace folionix::ui::theme {

std::optional<VerticalMetrics> vertical_metrics(std::span<const std::uint8_t> font) {
    FT_Library library = nullptr;
    if (font.empty() || FT_Init_FreeType(&library) != 0) {
        return std::nullopt;
    }
    std::optional<VerticalMetrics> metrics;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) ==
        0) {
        if (face->units_per_EM > 0) {
            const double em = face->units_per_EM;
            const double ascent = face->ascender / em;
            const double descent = face->descender / em;
            metrics = VerticalMetrics{ascent, descent, face->height / em - (ascent - descent)};
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return metrics;
}

InterfaceFontPlacement interface_font_placement(std::string_view name,
                                                std::span<const std::uint8_t> font,
                                                std::span<const std::uint8_t> reference,
                                                bool caller_flag) {
    if (name == "Inter" || name == "Inter-Medium" || name == "Inter-SemiBold") {
        return {0, true};
    }
    if (name == "JetBrainsMono") {
        return {0, caller_flag};
    }
    const auto mine = vertical_metrics(font);
    const auto ref = vertical_metrics(reference);
    if (!mine || !ref) {
        return {0, true};
    }
    const double shift = (mine->ascent + mine->descent) - (ref->ascent + ref->descent) +
                         ref->line_gap - mine->line_gap;
    return {static_cast<float>(-0.5 * shift), true};
}

}  // namespace folionix::ui::theme
