#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// The link tool on a page: drawing the rectangle of a new link, selecting a link, opening its
// properties with two quick clicks and naming the link the context menu acts on. It only records
// requests; the link dialogs act on them.
namespace folionix::ui::canvas {

// A link as the page lists it: its position among the page's annotations and its rectangle in
// user space (x0 <= x1, y0 <= y1).
struct PageLink {
    std::uint64_t id = 0;
    std::array<double, 4> rect{};
};

struct LinkRef {
    std::uint64_t page = 0;
    std::uint64_t link = 0;
    bool operator==(const LinkRef&) const = default;
};

// A rectangle drawn for a new link, waiting for the "Create Link" dialog; user space.
struct NewLinkRequest {
    std::uint64_t page = 0;
    geom::Point min;
    geom::Point max;
    bool operator==(const NewLinkRequest&) const = default;
};

struct LinkGesture {
    struct DragStart {
        std::uint64_t page = 0;
        ScreenPoint at;
    };
    struct Click {
        double time = 0;
        LinkRef link;
    };
    std::optional<DragStart> drag_start;
    std::optional<LinkRef> selected;
    std::optional<LinkRef> context_link;
    std::optional<LinkRef> properties_request;
    std::optional<Click> last_click;
    std::optional<NewLinkRequest> new_link;
};

// Two clicks on one link closer together than this open its properties.
inline constexpr double link_double_click_seconds = 0.5;
// Smaller rectangles (either side, screen points) make no link.
inline constexpr float min_link_side = 4;

// The first link whose screen rectangle grown by 2 points holds the point.
std::optional<std::uint64_t> link_at(const DrawnPage& drawn, std::span<const PageLink> links,
                                     ScreenPoint at);

// One frame of the link tool on one drawn page; returns the cursor it asks for over the page.
std::optional<PointerShape> link_tool_on_page(LinkGesture& gesture, const DrawnPage& drawn,
                                             std::span<const PageLink> links,
                                             const CanvasInput& in);

// With the Select tool: a secondary click on a link makes it the context menu's link.
void select_tool_link_menu(LinkGesture& gesture, const DrawnPage& drawn,
                           std::span<const PageLink> links, const CanvasInput& in);

}  // namespace folionix::ui::canvas
