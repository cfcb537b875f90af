/*
 * Turns glyph outlines into pixels in three passes: measure a bounding box, scale and centre the
 * points into the picture with y flipped, then scan each row for edge crossings and fill between
 * pairs of them. Typed text is first laid out as outlines and then takes the same path.
 */
#include "ui/fill_sign/typed_raster.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::fill_sign {

TypedRaster rasterize_outlines(const folionix::fonts::SignatureOutlines& text, std::uint32_t width,
                               std::uint32_t height) {
    TypedRaster raster{width, height, std::vector<std::uint8_t>(std::uint64_t{width} * height * 4)};
    if (text.outlines.empty() || width == 0 || height == 0)
        return raster;
    // The box starts from the text's advance, ascent and descent, and grows only where a stroke
    // reaches outside them.
    double left = 0, right = text.advance, bottom = text.descent, top = text.ascent;
    for (const auto& outline : text.outlines)
        for (const folionix::fonts::OutlinePoint& p : outline) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    const double box_width = std::max(right - left, 0.01);
    const double w = width, h = height;
    // The tighter side decides: a 400 by 100 box in 920 by 300 gives min(2.185, 2.7) = 2.185. The
    // lower bounds on the box sides prevent division by zero.
    const double scale = std::min(0.95 * w / box_width, 0.9 * h / std::max(top - bottom, 0.1));
    const double x_offset = (w - scale * box_width) / 2;
    // Puts the box's vertical middle at h / 2 once y is negated.
    const double y_offset = (top + bottom) / 2 * scale + h / 2;
    std::vector<std::vector<folionix::fonts::OutlinePoint>> placed;
    placed.reserve(text.outlines.size());
    for (const auto& outline : text.outlines) {
        auto& to = placed.emplace_back();
        to.reserve(outline.size());
        for (const folionix::fonts::OutlinePoint& p : outline)
            to.push_back({(p.x - left) * scale + x_offset, y_offset - p.y * scale});
    }
    const auto column = [w](double x) {
        return static_cast<std::uint32_t>(std::clamp(std::round(x), 0.0, w));
    };
    std::vector<double> crossings;
    for (std::uint32_t row = 0; row < height; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (const auto& outline : placed) {
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const folionix::fonts::OutlinePoint& a = outline[i];
                const folionix::fonts::OutlinePoint& b = outline[(i + 1) % outline.size()];
                // The half-open test counts a vertex lying on the sample line once where the
                // outline passes through it, and skips horizontal edges, whose b.y - a.y would be
                // zero.
                if ((y >= a.y) != (y >= b.y))
                    crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // The end column is exclusive: crossings at 2.4 and 5.6 fill columns 2 to 5. Only
            // alpha is written, since the colour bytes are already zero.
            const std::uint32_t to = column(crossings[i + 1]);
            for (std::uint32_t x = column(crossings[i]); x < to; ++x)
                raster.rgba[(std::uint64_t{row} * width + x) * 4 + 3] = 255;
        }
    }
    return raster;
}

TypedRaster rasterize_typed(std::string_view text, std::uint32_t width, std::uint32_t height) {
    return rasterize_outlines(folionix::fonts::typed_signature_outlines(text), width, height);
}

}  // namespace folionix::ui::fill_sign
