/*
 * Handles the pointer for links on one drawn page: a drag asks for a new link, and a click selects
 * one, opens its properties or its context menu. The requests and the drag under way are kept in
 * LinkGesture, which carries over from call to call and stores the page with each entry. link_at
 * does the hit test for both the link tool and the select tool's menu.
 */
#include "ui/canvas/tools/link_tool.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

namespace {

constexpr float link_hit_margin = 2;

// Sorts the corners before clamping, so a drag in any direction works. With a page spanning x 0 to
// 600, a drag from 550 to 700 yields 550 to 600. The bounds must be ordered, as std::clamp
// requires.
ScreenRect clamp_into(const ScreenRect& r, const ScreenRect& bounds) {
    const auto cx = [&](float x) { return std::clamp(x, bounds.min.x, bounds.max.x); };
    const auto cy = [&](float y) { return std::clamp(y, bounds.min.y, bounds.max.y); };
    return {{cx(std::min(r.min.x, r.max.x)), cy(std::min(r.min.y, r.max.y))},
            {cx(std::max(r.min.x, r.max.x)), cy(std::max(r.min.y, r.max.y))}};
}

}  // namespace

std::optional<std::uint64_t> link_at(const DrawnPage& drawn, std::span<const PageLink> links,
                                     ScreenPoint at) {
    for (const PageLink& link : links) {
        // Either corner may end up on the left or on top once converted to the screen, hence the
        // min and max. The margin is in screen pixels, so it stays the same at every zoom. Where
        // links overlap, the first in the span wins.
        const ScreenPoint a = drawn.page_to_screen({link.rect[0], link.rect[1]});
        const ScreenPoint b = drawn.page_to_screen({link.rect[2], link.rect[3]});
        const ScreenRect r{{std::min(a.x, b.x) - link_hit_margin, std::min(a.y, b.y) - link_hit_margin},
                           {std::max(a.x, b.x) + link_hit_margin, std::max(a.y, b.y) + link_hit_margin}};
        if (r.contains(at)) return link.id;
    }
    return std::nullopt;
}

std::optional<PointerShape> link_tool_on_page(LinkGesture& g, const DrawnPage& drawn,
                                             std::span<const PageLink> links,
                                             const CanvasInput& in) {
    const ScreenRect& bounds = drawn.placement.screen;
    const std::uint64_t page = drawn.page;
    if (!in.pointer) return std::nullopt;
    const ScreenPoint pointer = *in.pointer;
    // A drag may start and stop within one frame: the start is stored first.
    const bool pressed_here =
        in.drag_started && !in.any_click() && in.press_origin && bounds.contains(*in.press_origin);
    if (pressed_here) g.drag_start = LinkGesture::DragStart{page, *in.press_origin};
    const bool dragging_here = g.drag_start && g.drag_start->page == page;

    // Runs before the bounds test below, so a drag released outside the page still ends and is cut
    // at its edge. Only the page where the drag began finishes it. The start is dropped even when
    // the rectangle is too small to become a link.
    if (dragging_here && (in.drag_stopped || !in.any_button_down)) {
        const ScreenPoint start = g.drag_start->at;
        g.drag_start.reset();
        const ScreenRect r = clamp_into({start, pointer}, bounds);
        if (r.width() >= min_link_side && r.height() >= min_link_side) {
            const geom::Rect user = drawn.screen_to_page_rect(r);
            g.new_link = NewLinkRequest{page, {user.x0, user.y0}, {user.x1, user.y1}};
        }
    }
    if (!bounds.contains(pointer)) return std::nullopt;

    const std::optional<std::uint64_t> under = link_at(drawn, links, pointer);
    const std::optional<PointerShape> cursor =
        under ? PointerShape::PointingHand : PointerShape::Crosshair;

    if (in.secondary_clicked && under) {
        g.selected = g.context_link = LinkRef{page, *under};
    }
    if (in.any_click() && bounds.contains(pointer)) {
        if (under) {
            const LinkRef hit{page, *under};
            // Both clicks must hit the same link on the same page. Forgetting the click afterwards
            // makes a third quick click start a new pair instead of asking for the properties
            // again.
            if (g.last_click && g.last_click->link == hit &&
                in.time - g.last_click->time < link_double_click_seconds) {
                g.properties_request = hit;
                g.last_click.reset();
            } else {
                g.last_click = LinkGesture::Click{in.time, hit};
            }
            g.selected = hit;
        } else {
            g.last_click.reset();
            g.selected.reset();
        }
    }
    return cursor;
}

// Sets only the context link; the link tool's selection stays as it was.
void select_tool_link_menu(LinkGesture& g, const DrawnPage& drawn,
                           std::span<const PageLink> links, const CanvasInput& in) {
    if (!in.secondary_clicked || !in.pointer || !drawn.placement.screen.contains(*in.pointer)) return;
    if (const auto under = link_at(drawn, links, *in.pointer)) {
        g.context_link = LinkRef{static_cast<std::uint64_t>(drawn.page), *under};
    }
}

}  // namespace folionix::ui::canvas
