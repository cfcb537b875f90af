/*
 * On the way to the screen, a page point becomes a fraction of the page box with y flipped, is
 * turned by the page's own rotation and then by the view's, and is stretched over the placement's
 * screen rectangle. On the way back, the placement and the page's geometry are repacked for the
 * crop and text-edit mappers, which do the conversion. Working in fractions keeps the turns free
 * of sizes, so one turn function serves points, rectangles and quads alike. No state is kept
 * between calls.
 */
#include "ui/canvas/page_coordinates.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "ui/content/box_geometry.hpp"
#include "ui/frame/crop_point.hpp"

namespace folionix::ui::canvas {

namespace {

// Guard against dividing by a side of no length.
constexpr float least_side = 0.001f;

// The angle is matched as it stands, not reduced by full turns: 450 counts as 0, not as 90.
std::uint16_t quarter_turn(std::uint16_t degrees) {
    return (degrees == 90 || degrees == 180 || degrees == 270) ? degrees : 0;
}

// The result is not clamped, so a point left of or above the page gives negative fractions and a
// drag may run past the edge.
ScreenPoint screen_fraction(const PagePlacement& placement, ScreenPoint p) {
    const ScreenRect& r = placement.screen;
    return {(p.x - r.min.x) / std::max(r.width(), least_side),
            (p.y - r.min.y) / std::max(r.height(), least_side)};
}

// A page point as fractions of the page box from its top-left corner.
ScreenPoint box_fraction(const PageGeometry& g, float x, float y, float guard) {
    // Page y grows upwards, so the height is measured down from y1: in a box from 0 to 800, y =
    // 600 gives 0.25.
    return {(x - g.x0) / std::max(g.x1 - g.x0, guard), (g.y1 - y) / std::max(g.y1 - g.y0, guard)};
}

ScreenPoint placed(const PagePlacement& placement, ScreenPoint f) {
    const ScreenRect& r = placement.screen;
    return {r.min.x + f.x * r.width(), r.min.y + f.y * r.height()};
}

ScreenRect normalised_corners(ScreenPoint p, ScreenPoint q) {
    // A coordinate of q that is no number takes p's.
    const float qx = std::isnan(q.x) ? p.x : q.x;
    const float qy = std::isnan(q.y) ? p.y : q.y;
    // Turning and the y flip can swap which corner is the smaller one, so each axis is sorted on
    // its own.
    return {{std::min(p.x, qx), std::min(p.y, qy)}, {std::max(p.x, qx), std::max(p.y, qy)}};
}

// Page fractions to screen: the page's own turn, the shown-size ratio, then the view's turn.
ScreenPoint fraction_to_screen(const PagePlacement& placement, const PageGeometry& g,
                               ScreenPoint f) {
    f = turned_fraction(f, g.rotation);
    // Width and height already include the page's own rotation, so this ratio must follow the
    // first turn; the shown size precedes the view rotation, so it must come before the second. A
    // page 0.5 wide shown as 1 fills half of the placement's width.
    f = {f.x * g.width / placement.shown_width, f.y * g.height / placement.shown_height};
    return placed(placement, turned_fraction(f, placement.view_rotation));
}

}  // namespace

// At 90 the top-left corner (0, 0) goes to (1, 0), the top right, and the top right goes to (1,
// 1).
ScreenPoint turned_fraction(ScreenPoint f, std::uint16_t degrees) {
    switch (quarter_turn(degrees)) {
        case 90:
            return {1 - f.y, f.x};
        case 180:
            return {1 - f.x, 1 - f.y};
        case 270:
            return {f.y, 1 - f.x};
        default:
            return f;
    }
}

// Exact inverse of `turned_fraction`, which is why the 90 and 270 formulas change places: (1, 0)
// at 90 comes back as (0, 0).
ScreenPoint unturned_fraction(ScreenPoint f, std::uint16_t degrees) {
    switch (quarter_turn(degrees)) {
        case 90:
            return {f.y, 1 - f.x};
        case 180:
            return {1 - f.x, 1 - f.y};
        case 270:
            return {1 - f.y, f.x};
        default:
            return f;
    }
}


ScreenPoint PagePlacement::screen_to_shown_page(ScreenPoint p) const {
    const ScreenPoint f = unturned_fraction(screen_fraction(*this, p), view_rotation);
    return {f.x * shown_width, f.y * shown_height};
}

ScreenPoint DrawnPage::page_to_screen(geom::Point p) const {
    const PageGeometry& g = document.pages[page];
    return fraction_to_screen(
        placement, g,
        box_fraction(g, static_cast<float>(p.x), static_cast<float>(p.y), least_side));
}

geom::Point DrawnPage::screen_to_page_point(ScreenPoint p) const {
    const PageGeometry& g = document.pages[page];
    const ScreenRect& r = placement.screen;
    const crop::DrawnCropPreview drawn{r.min.x,          r.min.y,
                                       r.max.x,          r.max.y,
                                       placement.shown_width, placement.shown_height,
                                       placement.view_rotation};
    const crop::CropPageEntry entry{g.x0, g.y0, g.x1, g.y1, g.width, g.height, g.rotation};
    // The entry is passed as a list of one, so the index is 0 and not `page`.
    const crop::PagePoint at = crop::point_to_page(drawn, std::span(&entry, 1), 0, p.x, p.y);
    return {at.x, at.y};
}

geom::Rect DrawnPage::screen_to_page_rect(const ScreenRect& rect) const {
    const PageGeometry& g = document.pages[page];
    const edit_text::SourcePlacement source{
        {placement.screen.min.x, placement.screen.min.y, placement.screen.max.x,
         placement.screen.max.y},
        {placement.shown_width, placement.shown_height},
        placement.view_rotation};
    const edit_text::PageGeometry target{{g.x0, g.y0, g.x1, g.y1}, {g.width, g.height}, g.rotation};
    const auto mapped = edit_text::map_rect_between_pages(
        source, std::span(&target, 1), 0, {rect.min.x, rect.min.y, rect.max.x, rect.max.y});
    const auto& r = mapped->rect;  // one target, always found
    return {r[0], r[1], r[2], r[3]};
}

ScreenRect page_rect_to_screen(const PagePlacement& placement, const DocumentPages& document,
                               std::size_t page, const std::array<float, 4>& rect) {
    const PageGeometry& g = document.pages[page];
    const auto corner = [&](float x, float y) {
        // The guard is 1 here, so a box side shorter than one unit is measured as if it were one
        // unit long.
        const ScreenPoint f =
            turned_fraction(turned_fraction(box_fraction(g, x, y, 1), g.rotation), placement.view_rotation);
        return placed(placement, f);
    };
    return normalised_corners(corner(rect[0], rect[1]), corner(rect[2], rect[3]));
}

TexturedQuad page_texture_quad(const PagePlacement& placement, const std::array<float, 4>& part) {
    const auto [x0, y0, x1, y1] = part;
    TexturedQuad quad;
    const std::array<ScreenPoint, 4> corners{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    for (std::size_t i = 0; i < 4; ++i) {
        // Only the positions depend on `part`; the uvs keep their full range, so the texture is
        // stretched over that part alone. With a view rotation of 90, the part's corner (0.5, 0)
        // lands at (1, 0.5) of the placement.
        quad.positions[i] = placed(placement, turned_fraction(corners[i], placement.view_rotation));
    }
    return quad;
}

TexturedQuad picture_quad(const PagePlacement& placement, const PageGeometry& geometry,
                          const geom::Rect& picture, std::int64_t angle_degrees,
                          std::uint32_t tint) {
    TexturedQuad quad;
    quad.colour = tint;
    const double w = picture.x1 - picture.x0;
    const double h = picture.y1 - picture.y0;
    // At 90 and 270 the picture lies on its side, so its own width `a` runs along the rectangle's
    // height.
    const bool upright = angle_degrees % 180 == 0;
    const double a = upright ? w : h;
    const double b = upright ? h : w;
    for (std::size_t i = 0; i < 4; ++i) {
        const double u = quad.uvs[i].x;
        const double v = quad.uvs[i].y;
        const double x = u * a;
        // v grows downwards from the picture's top while y grows upwards from its bottom, hence 1
        // - v.
        const double y = (1 - v) * b;
        geom::Point corner;
        // Example for 90 with a rectangle from (10, 20) to (40, 100): a = 80 and b = 30, so the
        // picture's top-left corner has x = 0, y = 30 and lands at (10, 20), and its top right
        // lands at (10, 100).
        switch (angle_degrees) {
            case 90:
                corner = {picture.x1 - y, picture.y0 + x};
                break;
            case 180:
                corner = {picture.x1 - x, picture.y1 - y};
                break;
            case 270:
                corner = {picture.x0 + y, picture.y1 - x};
                break;
            default:
                corner = {picture.x0 + x, picture.y0 + y};
                break;
        }
        const ScreenPoint f = box_fraction(geometry, static_cast<float>(corner.x),
                                           static_cast<float>(corner.y), least_side);
        quad.positions[i] = fraction_to_screen(placement, geometry, f);
    }
    return quad;
}

}  // namespace folionix::ui::canvas
