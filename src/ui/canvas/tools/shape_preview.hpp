#pragma once

#include <array>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"

// The outline of a comment shape while it is drawn, in the look of the tool that draws it: what
// to paint, as plain lines and figures on the screen, so the painter only strokes them.
namespace folionix::ui::canvas {

struct ShapePreview {
    Rgba colour;  // premultiplied
    float width = 1;
    std::vector<std::vector<ScreenPoint>> paths;  // open polylines
    std::vector<ScreenRect> boxes;                // outlines
    std::vector<ScreenRect> ellipses;             // outlines inscribed in the boxes
    std::optional<ScreenPoint> closing_ring;      // the first point, where a click closes the shape
};

// The ring drawn round a polygon's first point.
inline constexpr float closing_ring_radius = 5;
inline constexpr Rgba closing_ring_colour{0x14, 0x73, 0xE6, 255};

// `points` are the gathered points on the screen; `pointer` the hover position, which follows a
// click-by-click shape; `scale` screen points per page point; `style` the tool's saved look,
// whose opacity the outline ignores.
ShapePreview shape_preview(CommentKind kind, const std::vector<ScreenPoint>& points,
                           std::optional<ScreenPoint> pointer, float scale,
                           const engine::CommentStyle& style);

// The two barbs of an arrow head at `tip`, pointing back along the segment from `tail`.
std::array<ScreenPoint, 2> arrow_barbs(ScreenPoint tail, ScreenPoint tip, float length);

}  // namespace folionix::ui::canvas
