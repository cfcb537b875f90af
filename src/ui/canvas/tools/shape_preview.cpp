/*
 * Translates the points gathered for a comment shape into polylines, boxes and ellipses in screen
 * coordinates, without painting anything. The colour and width come from the tool's style first,
 * then the kind decides which figures are added, and the eraser replaces both with its own. Shapes
 * that need exactly two points stay empty until they have them.
 */
#include "ui/canvas/tools/shape_preview.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace folionix::ui::canvas {

namespace {

using CK = CommentKind;

// How far each barb turns away from the segment (radians).
constexpr float barb_turn = 0.52f;
// The eraser's width is in screen points and ignores the scale; the callout box below is
// multiplied by it.
constexpr float eraser_width = 12;
// Premultiplied: 45 at alpha 89 stands for a mid grey of about 129.
constexpr Rgba eraser_grey{45, 45, 45, 89};
constexpr float callout_box_width = 160;
constexpr float callout_box_height = 40;

// NaN has to be replaced first, as std::clamp would pass it on to lround. 0.82 becomes 209.
std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0) * 255));
}

ScreenRect spanned(ScreenPoint a, ScreenPoint b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace

// The angle runs from the tip back to the tail. For tail (0, 0), tip (10, 0) and length 9 the
// barbs end near (2.2, -4.5) and (2.2, 4.5). When both points coincide atan2 gives 0, so the barbs
// point right.
std::array<ScreenPoint, 2> arrow_barbs(ScreenPoint tail, ScreenPoint tip, float length) {
    const float back = std::atan2(tail.y - tip.y, tail.x - tip.x);
    const auto barb = [&](float turn) {
        return ScreenPoint{tip.x + length * std::cos(back + turn), tip.y + length * std::sin(back + turn)};
    };
    return {barb(barb_turn), barb(-barb_turn)};
}

ShapePreview shape_preview(CommentKind kind, const std::vector<ScreenPoint>& points,
                           std::optional<ScreenPoint> pointer, float scale,
                           const engine::CommentStyle& style) {
    ShapePreview out;
    // The fallback look's yellow when the style has no colour.
    const engine::Colour c = style.colour.value_or(engine::Colour{1.0, 0.82, 0.0});
    out.colour = {channel(c[0]), channel(c[1]), channel(c[2]), 255};
    const float tool_width = std::isfinite(style.width) ? static_cast<float>(style.width) : 1.0f;
    out.width = std::max(tool_width * scale, 1.0f);
    const bool two = points.size() == 2;
    switch (kind) {
    case CK::Ink:
        out.paths.push_back(points);
        break;
    case CK::Line:
    case CK::Arrow:
        if (!two) break;
        out.paths.push_back(points);
        if (kind == CK::Arrow) {
            // The head grows with the line: width 2 at scale 1.5 gives barbs of (3 × 2 + 6) × 1.5
            // = 18.
            const auto barbs = arrow_barbs(points[0], points[1], (3 * tool_width + 6) * scale);
            // One path through the tip joins both barbs there.
            out.paths.push_back({barbs[0], points[1], barbs[1]});
        }
        break;
    case CK::Square:
        if (two) out.boxes.push_back(spanned(points[0], points[1]));
        break;
    case CK::Circle:
        if (two) out.ellipses.push_back(spanned(points[0], points[1]));
        break;
    case CK::Polygon:
    case CK::Polyline:
    case CK::Cloud: {
        std::vector<ScreenPoint> path = points;
        if (pointer) path.push_back(*pointer);
        out.paths.push_back(std::move(path));
        // The ring appears from the third point on; a polyline stays open and gets none.
        if (kind != CK::Polyline && points.size() > 2) out.closing_ring = points.front();
        break;
    }
    case CK::Callout:
        if (!two) break;
        out.paths.push_back(points);
        // The second point is the box's upper-left corner. At scale 2 the box measures 320 × 80 on
        // the screen.
        out.boxes.push_back({points[1], {points[1].x + callout_box_width * scale,
                                         points[1].y + callout_box_height * scale}});
        break;
    case CK::Eraser:
        out.colour = eraser_grey;
        out.width = eraser_width;
        out.paths.push_back(points);
        break;
    default:
        break;
    }
    return out;
}

}  // namespace folionix::ui::canvas
