#pragma once

#include <optional>
#include <vector>

#include "ui/theme/theme.hpp"

struct ImDrawList;

// The miniature window a theme card shows: title strip, toolbar, side panels and a page, painted
// in the colours of the theme the card offers rather than the theme in use.
namespace folionix::ui::theme {

inline constexpr float preview_height = 118;

struct PreviewShape {
    enum class Kind : std::uint8_t { Rect, Circle };
    Kind kind = Kind::Rect;
    // A rectangle's corners, or a circle's centre in (x0, y0).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float radius = 0;  // corner radius, or the circle's radius
    Color fill;
    std::optional<Color> outline;
    float outline_width = 0;
};

// The shapes, back to front, of a preview `width` wide and `preview_height` high, measured from
// its top-left corner.
std::vector<PreviewShape> preview_shapes(float width, const Palette& p);

// Paints the shapes with the preview's top-left corner at (x, y).
void paint_preview_shapes(ImDrawList& list, float x, float y,
                          const std::vector<PreviewShape>& shapes);

}  // namespace folionix::ui::theme
