// The advance widths of the preview faces' glyphs as their programs give them, unhinted and
// independent of the size the glyphs are rasterised at, so a paragraph's preview breaks its
// lines the same at every zoom.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

struct ImFont;

namespace folionix::ui::canvas {

class GlyphAdvances {
public:
    GlyphAdvances();
    ~GlyphAdvances();
    GlyphAdvances(const GlyphAdvances&) = delete;
    GlyphAdvances& operator=(const GlyphAdvances&) = delete;

    // Reads the advances of `font` from its program; the bytes must outlive the entry.
    void add(const ImFont* font, std::span<const std::uint8_t> program, unsigned face_index);
    void clear();

    // The character's advance in ems; none when the font's own program lacks it (a face merged
    // into the font draws it) or the program can't be read.
    std::optional<float> em_advance(const ImFont* font, char32_t c) const;

private:
    struct Face;
    void* library_ = nullptr;  // FT_Library, kept out of this header
    std::map<const ImFont*, std::unique_ptr<Face>> faces_;
};

}  // namespace folionix::ui::canvas
