#include "ui/window/overlays/glyph_advances.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace folionix::ui::canvas {

struct GlyphAdvances::Face {
    ~Face() { FT_Done_Face(face); }
    FT_Face face = nullptr;
    float units_per_em = 1;
    mutable std::unordered_map<char32_t, std::optional<float>> cache;
};

GlyphAdvances::GlyphAdvances() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = library;
}

GlyphAdvances::~GlyphAdvances() {
    clear();
    if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void GlyphAdvances::add(const ImFont* font, std::span<const std::uint8_t> program, unsigned face_index) {
    if (library_ == nullptr || font == nullptr || program.empty() || faces_.contains(font)) return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(library_), program.data(),
                           static_cast<FT_Long>(program.size()), static_cast<FT_Long>(face_index),
                           &face) != 0)
        return;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return;
    }
    auto entry = std::make_unique<Face>();
    entry->face = face;
    entry->units_per_em = static_cast<float>(face->units_per_EM);
    faces_[font] = std::move(entry);
}

void GlyphAdvances::clear() {
    faces_.clear();
}

std::optional<float> GlyphAdvances::em_advance(const ImFont* font, char32_t c) const {
    const auto found = faces_.find(font);
    if (found == faces_.end()) return std::nullopt;
    const Face& entry = *found->second;
    if (const auto cached = entry.cache.find(c); cached != entry.cache.end()) return cached->second;
    std::optional<float> out;
    const FT_UInt glyph = FT_Get_Char_Index(entry.face, c);
    FT_Fixed advance = 0;
    if (glyph != 0 &&
        FT_Get_Advance(entry.face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) == 0)
        out = static_cast<float>(advance) / entry.units_per_em;
    entry.cache.emplace(c, out);
    return out;
}

}  // namespace folionix::ui::canvas
