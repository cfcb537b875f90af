#include "fonts/vertical_metrics.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>

#include "fonts/font_program.hpp"
#include "fonts/program_glyphs.hpp"

namespace folionix::fonts {

namespace {

std::optional<std::array<double, 6>> numbers(const cos::Document& document,
                                             const cos::Dictionary& dict, std::string_view key,
                                             std::size_t count) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr || array->size() < count) return std::nullopt;
    std::array<double, 6> out{};
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = document.resolve((*array)[i])->as_number();
        if (!n || !std::isfinite(*n)) return std::nullopt;
        out[i] = *n;
    }
    return out;
}

// The box's lowest and highest corner through the matrix, as a reader turns a Type 3 font's
// glyph box into text space.
std::optional<VerticalMetrics> type3_metrics(const cos::Document& document,
                                             const cos::Dictionary& font) {
    const auto box = numbers(document, font, "FontBBox", 4);
    const auto matrix = numbers(document, font, "FontMatrix", 6);
    if (!box || !matrix) return std::nullopt;
    double low = INFINITY, high = -INFINITY;
    for (const double x : {(*box)[0], (*box)[2]}) {
        for (const double y : {(*box)[1], (*box)[3]}) {
            const double ty = (*matrix)[1] * x + (*matrix)[3] * y + (*matrix)[5];
            low = std::min(low, ty);
            high = std::max(high, ty);
        }
    }
    if (!(high > low)) return std::nullopt;
    return VerticalMetrics{high, low};
}

std::optional<VerticalMetrics> program_metrics(std::span<const std::uint8_t> program) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<VerticalMetrics> out;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0,
                           &face) == 0) {
        // A face without a height (a bare CFF with no box) leaves the descriptor's numbers.
        if (face->units_per_EM > 0 && face->ascender != face->descender) {
            const double em = face->units_per_EM;
            out = VerticalMetrics{face->ascender / em, face->descender / em};
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

}  // namespace

std::optional<VerticalMetrics> font_vertical_metrics(const cos::Document& document,
                                                     const cos::Dictionary& font) {
    if (font.get_name("Subtype") == "Type3") return type3_metrics(document, font);
    const std::optional<cos::Dictionary> descriptor = font_descriptor(document, font);
    if (!descriptor) return std::nullopt;
    for (const char* key : {"FontFile2", "FontFile", "FontFile3"}) {
        const cos::Object* file = descriptor->get(key);
        if (file == nullptr) continue;
        const cos::SharedObject resolved = document.resolve(*file);
        const cos::Stream* stream = resolved->as_stream();
        if (stream == nullptr) continue;
        const auto program = stream->decode(kMaxFontProgram);
        if (!program || program->empty()) continue;
        return program_metrics(*program);
    }
    return std::nullopt;
}

}  // namespace folionix::fonts
