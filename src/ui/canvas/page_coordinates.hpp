#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/document/page_info.hpp"
#include "geom/point.hpp"
#include "geom/rect.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The one place that converts between the three spaces where a drawn page meets the screen:
// screen points (y down), the shown page (before the view rotation) and page units (PDF user
// space, y up). Rotations are clockwise quarter turns; any other value counts as 0.
namespace folionix::ui::canvas {

// A page's box, its size after its own rotation and that rotation: the page list's record.
using PageGeometry = engine::PageGeometry;

// Fractions (0 to 1 from the top-left) of an unturned page as fractions of the same page turned
// clockwise by a quarter-turn angle, and back; the one rule every conversion here turns by.
ScreenPoint turned_fraction(ScreenPoint f, std::uint16_t degrees);
ScreenPoint unturned_fraction(ScreenPoint f, std::uint16_t degrees);

// Where one page is drawn this frame.
struct PagePlacement {
    ScreenRect screen;
    float shown_width = 1;  // page units before the view rotation, each side at least 1
    float shown_height = 1;
    std::uint16_t view_rotation = 0;

    // A screen point on the shown page, in page units from its top-left corner, view rotation
    // undone: the difference of two such points is how far something was dragged.
    ScreenPoint screen_to_shown_page(ScreenPoint p) const;
};

// The document's pages as the page view reads them, indexed by page: a view of the session's page
// list, so that drawing a frame copies nothing. Made afresh each frame and never kept, because an
// edit replaces the list it views.
struct DocumentPages {
    std::span<const PageGeometry> pages;
};

// One drawn page: its index (always inside the page list), placement and document.
struct DrawnPage {
    std::size_t page = 0;
    const PagePlacement& placement;
    const DocumentPages& document;
    bool comments_hidden = false;

    ScreenPoint page_to_screen(geom::Point p) const;
    geom::Point screen_to_page_point(ScreenPoint p) const;
    // Normalised (min <= max).
    geom::Rect screen_to_page_rect(const ScreenRect& rect) const;
};

// A rectangle in page units (x0, y0, x1, y1) on the screen, normalised. Unlike
// `DrawnPage::page_to_screen` it ignores the shown size, which the two agree on for pages of at
// least one unit each way.
ScreenRect page_rect_to_screen(const PagePlacement& placement, const DocumentPages& document,
                               std::size_t page, const std::array<float, 4>& rect);

// A textured quadrilateral for the painter: corners in texture order (0,0), (1,0), (1,1), (0,1),
// drawn as the triangles 0-1-2 and 0-2-3.
struct TexturedQuad {
    std::array<ScreenPoint, 4> positions{};
    std::array<ScreenPoint, 4> uvs{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    std::uint32_t colour = 0xFFFFFFFF;  // RGBA
    static constexpr std::array<std::uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
};

// A rendered page, or the part of it given in fractions of the unrotated page (0, 0, 1, 1 is the
// whole page), turned by the view rotation; opaque white so the texture shows unchanged.
TexturedQuad page_texture_quad(const PagePlacement& placement, const std::array<float, 4>& part);

// A picture lying on a page at a quarter-turn angle, tinted: the top of the picture (v = 0) is
// at the rectangle's larger y at angle 0.
TexturedQuad picture_quad(const PagePlacement& placement, const PageGeometry& geometry,
                          const geom::Rect& picture, std::int64_t angle_degrees,
                          std::uint32_t tint);

}  // namespace folionix::ui::canvas
