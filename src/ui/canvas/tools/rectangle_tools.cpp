/*
 * Turns one frame of canvas input into the drag of a rectangle on a page and, once the drag stops,
 * into the tool's edit or request. rectangle_tool_on_page handles one page per call, and the drag
 * it gets by reference carries over between pages and frames, so the page stored in it decides
 * which call continues it. The band between press and pointer is clamped to the page on the
 * screen, measured against the tool's minimum and then converted by result_for.
 */
#include "ui/canvas/tools/rectangle_tools.hpp"

#include <algorithm>

#include "ui/canvas/tools/text_select.hpp"

namespace folionix::ui::canvas {

namespace {

// These tools do nothing on a page that isn't allowed, and their drags report no band to draw.
bool marks_area(RectangleTool tool) {
    return tool == RectangleTool::Highlight || tool == RectangleTool::Redact;
}

// A highlight or redaction drag on text is left to text selection: the text selected is then
// what the tool marks, so the press point says which of the two the person means.
bool yields_to_text(RectangleTool tool) {
    return tool == RectangleTool::Highlight || tool == RectangleTool::Redact;
}

// std::clamp needs min <= max on both axes, so the page's rectangle must not be inverted.
ScreenPoint clamped_to_page(ScreenPoint p, const ScreenRect& r) {
    return {std::clamp(p.x, r.min.x, r.max.x), std::clamp(p.y, r.min.y, r.max.y)};
}

// Both points are clamped before they are sorted, so a drag that leaves the page ends at its edge.
// On a page from (0, 0) to (100, 200), a drag from (80, 50) to (130, 20) gives (80, 20) to (100,
// 50).
ScreenRect spanned_on_page(ScreenPoint a, ScreenPoint b, const ScreenRect& page) {
    a = clamped_to_page(a, page);
    b = clamped_to_page(b, page);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// Without page text the answer is no, so a drag may then start anywhere on the page.
bool on_text(const RectanglePage& page, ScreenPoint p) {
    return page.text != nullptr &&
           point_over_text(*page.text, page.drawn.placement.screen_to_shown_page(p));
}

RectangleResult result_for(RectangleTool tool, const RectanglePage& page, const ScreenRect& band) {
    const geom::Rect pdf = page.drawn.screen_to_page_rect(band);
    switch (tool) {
        case RectangleTool::Crop: {
            engine::EditOp::SetPageBoxes op;
            op.change.change = engine::Rect{pdf.x0, pdf.y0, pdf.x1, pdf.y1};
            op.pages = {page.index};
            op.box_kind = engine::kCropBox;
            return engine::EditOp(std::move(op));
        }
        case RectangleTool::Signature:
            return SignatureRectRequest{page.index, {pdf.x0, pdf.y0, pdf.x1, pdf.y1}};
        case RectangleTool::MarqueeZoom:
        case RectangleTool::Snapshot: {
            // The corners are sorted again after the conversion, in case it swaps which of them is
            // the smaller.
            const PagePlacement& placement = page.drawn.placement;
            const ScreenPoint a = placement.screen_to_shown_page(band.min);
            const ScreenPoint b = placement.screen_to_shown_page(band.max);
            return MarqueeRequest{page.index,
                                  band,
                                  {{std::min(a.x, b.x), std::min(a.y, b.y)},
                                   {std::max(a.x, b.x), std::max(a.y, b.y)}}};
        }
        case RectangleTool::Highlight:
        case RectangleTool::Redact:
            // PDF y grows upwards, so y1 is the upper edge: a rectangle from (10, 20) to (50, 40)
            // becomes 10,40, 50,40, 10,20, 50,20.
            return AreaMarkRequest{
                page.index, {{pdf.x0, pdf.y1, pdf.x1, pdf.y1, pdf.x0, pdf.y0, pdf.x1, pdf.y0}}};
    }
    return std::monostate{};
}

}  // namespace

float rectangle_minimum(RectangleTool tool) {
    switch (tool) {
        case RectangleTool::Crop:
            return 4;
        case RectangleTool::Signature:
            return 8;
        case RectangleTool::MarqueeZoom:
        case RectangleTool::Snapshot:
            // Zero lets through even a drag that ends where it began.
            return 0;
        case RectangleTool::Highlight:
        case RectangleTool::Redact:
            return 3;
    }
    return 0;
}

RectangleFrame rectangle_tool_on_page(RectangleTool tool, std::optional<RectangleDrag>& drag,
                                      const RectanglePage& page, const CanvasInput& in) {
    RectangleFrame frame;
    const ScreenRect& bounds = page.drawn.placement.screen;
    const bool area_tool = marks_area(tool);
    if (area_tool && !page.allowed)
        return frame;

    if (in.pointer && bounds.contains(*in.pointer)) {
        if (tool == RectangleTool::Crop)
            frame.cursor = page.allowed ? PointerShape::Crosshair : PointerShape::NotAllowed;
        else if (!yields_to_text(tool) || !on_text(page, *in.pointer))
            frame.cursor = PointerShape::Crosshair;
    }

    // Area tools have already returned on a page that isn't allowed, so crop is the one tool left
    // to hold back; the signature and marquee tools don't look at the flag.
    const bool may_drag = tool != RectangleTool::Crop || page.allowed;
    // The press point decides the page and the start, not the pointer, which may have moved on by
    // the time the drag is recognised.
    if (may_drag && in.drag_started && in.press_origin && bounds.contains(*in.press_origin) &&
        !(yields_to_text(tool) && on_text(page, *in.press_origin)))
        drag = RectangleDrag{page.index, *in.press_origin};

    // A click without a drag asks the marquee tools for the point itself.
    const bool marquee = tool == RectangleTool::MarqueeZoom || tool == RectangleTool::Snapshot;
    // This runs after the drag start above, so a click that comes with a drag isn't also answered
    // as a point. The band here has no width or height.
    if (marquee && in.any_click() && !drag && in.pointer && bounds.contains(*in.pointer)) {
        frame.result = result_for(tool, page, {*in.pointer, *in.pointer});
        return frame;
    }
    if (tool == RectangleTool::Crop && in.double_clicked && in.pointer &&
        bounds.contains(*in.pointer)) {
        frame.result = CropDialogRequest{page.index};
        return frame;
    }

    // The page that holds the start goes on alone; another page would clamp the band to its own
    // bounds.
    if (!drag || drag->page != page.index)
        return frame;
    // With no pointer the band shrinks to the start point. On release that is too small for tools
    // with a minimum, while the marquee tools still answer with the point.
    const ScreenPoint end = in.pointer.value_or(drag->start);
    const ScreenRect band = spanned_on_page(drag->start, end, bounds);
    if (!in.drag_stopped) {
        if (in.pointer && !area_tool)
            frame.band = band;
        return frame;
    }
    // The drag ends before the size is tested, so one that is too small is dropped as well. Both
    // sides must reach the minimum: a crop band of 30 × 3 gives nothing.
    drag.reset();
    const float least = rectangle_minimum(tool);
    if (band.width() >= least && band.height() >= least)
        frame.result = result_for(tool, page, band);
    return frame;
}

}  // namespace folionix::ui::canvas
