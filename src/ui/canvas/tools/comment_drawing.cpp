/*
 * Turns clicks and drags on a page into new comments. Drag tools and click-by-click tools collect
 * points in the shared state's `drawing`, in page coordinates, over several frames; finish_drawing
 * then converts them into an edit or an eraser path in the returned CommentFrame. Tools that need
 * text open a composer instead, and nothing is queued for them here. Since the same state is
 * offered to page after page, a drawing is continued only by the page and tool kind it began with.
 */
#include "ui/canvas/tools/comment_drawing.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::canvas {

namespace {

using CK = CommentKind;

constexpr std::uint8_t open_arrow_ending = 4;
constexpr double least_shape = 2;    // page units
constexpr double least_callout = 8;  // page units
constexpr float ink_step = 1.5f;     // screen points between kept ink samples
constexpr float close_on_first = 6;  // screen points
constexpr float same_click = 2;      // screen points
constexpr double inserted_text_height = 8;

// Callout is left out although it is dragged too: its drag ends in a composer, not in an edit, so
// comment_tool_on_page names it separately.
bool drag_kind(CK k) {
    return k == CK::Ink || k == CK::Line || k == CK::Arrow || k == CK::Square || k == CK::Circle ||
           k == CK::Eraser;
}
bool click_by_click(CK k) {
    return k == CK::Polygon || k == CK::Polyline || k == CK::Cloud;
}
bool markup_kind(CK k) {
    // The range test relies on the order of CommentKind: whatever is declared between Highlight
    // and Squiggly counts as markup.
    return (k >= CK::Highlight && k <= CK::Squiggly) || k == CK::Replace;
}

engine::Point edit_point(geom::Point p) {
    return {p.x, p.y};
}

// Measured on the screen, so the limits for ink steps, closing and repeated clicks feel the same
// at any zoom.
float screen_gap(const DrawnPage& drawn, geom::Point a, ScreenPoint b) {
    const ScreenPoint s = drawn.page_to_screen(a);
    return std::hypot(s.x - b.x, s.y - b.y);
}

ScreenPoint clamped_into(ScreenPoint p, const ScreenRect& r) {
    return {std::clamp(p.x, r.min.x, r.max.x), std::clamp(p.y, r.min.y, r.max.y)};
}

void finish_drawing(CommentToolState& state, const CommentPage& page, CommentFrame& out) {
    if (!state.drawing)
        return;
    // The drawing leaves the state before it is judged, so a shape too small to keep is dropped
    // and not left half open. The eraser branches off first because comment_geometry_for has no
    // geometry for it.
    CommentDrawing drawing = std::move(*state.drawing);
    state.drawing.reset();
    if (drawing.kind == CK::Eraser) {
        out.eraser = EraserPath{drawing.page, std::move(drawing.points)};
        return;
    }
    if (auto geometry = comment_geometry_for(drawing.kind, drawing.points)) {
        out.edit = comment_edit(drawing.page, std::move(*geometry), {}, page.author);
        out.shape = std::move(drawing);
    }
}

// What `value` holds depends on the kind: the text height for inserted text, the drag's start for
// a callout, zeros for the others. A composer already open is replaced.
void open_composer(CommentToolState& state, CommentFrame& out, std::uint64_t kind,
                   std::uint64_t page, geom::Point at, std::array<double, 2> value = {}) {
    state.composer = CommentComposer{kind, value, {}, page, at, true};
    out.clear_selected_comment = true;
}

}  // namespace

// Gives nothing when the points are too few or the shape too small, which callers take as "make no
// comment".
std::optional<engine::NewComment::Geometry> comment_geometry_for(
    CommentKind kind, const std::vector<geom::Point>& points) {
    std::vector<engine::Point> pts;
    for (const geom::Point& p : points)
        pts.push_back(edit_point(p));
    switch (kind) {
        case CK::Square:
        case CK::Circle: {
            if (points.empty())
                return std::nullopt;
            engine::Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
            for (const engine::Point& p : pts)
                r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x),
                     std::max(r.y1, p.y)};
            // Both sides must reach 2 units: a drag from (10, 10) to (40, 11) makes a box of 30 by
            // 1 and is refused. The same drag with the line tool is kept, as only its length of
            // about 30 counts there.
            if (r.x1 - r.x0 < least_shape || r.y1 - r.y0 < least_shape)
                return std::nullopt;
            if (kind == CK::Square)
                return engine::comment_tool::Rectangle{r};
            return engine::comment_tool::Oval{r};
        }
        case CK::Line:
        case CK::Arrow: {
            if (pts.size() < 2)
                return std::nullopt;
            const engine::Point a = pts.front();
            const engine::Point b = pts.back();
            if (std::hypot(b.x - a.x, b.y - a.y) < least_shape)
                return std::nullopt;
            return engine::comment_tool::Line{
                a, b, 0, kind == CK::Arrow ? open_arrow_ending : std::uint8_t{0}};
        }
        case CK::Polygon:
        case CK::Cloud:
            if (pts.size() < 3)
                return std::nullopt;
            return engine::comment_tool::Polygon{std::move(pts), kind == CK::Cloud};
        case CK::Polyline:
            if (pts.size() < 2)
                return std::nullopt;
            return engine::comment_tool::ConnectedLines{std::move(pts)};
        case CK::Ink:
            if (pts.empty())
                return std::nullopt;
            // A single stroke. One point is enough, which is what lets a click leave a dot.
            return engine::comment_tool::Drawing{{std::move(pts)}};
        default:
            return std::nullopt;
    }
}

engine::EditOp comment_edit(std::uint64_t page, engine::NewComment::Geometry geometry,
                            std::string text, std::string author) {
    engine::NewComment comment;
    comment.style.colour = engine::Colour{1.0, 0.82, 0.0};
    comment.style.opacity = 1;
    comment.style.width = 1;
    comment.page = page;
    comment.contents = std::move(text);
    comment.author = std::move(author);
    comment.geometry = std::move(geometry);
    return engine::EditOp::AddComment{std::move(comment)};
}

bool placing_vertex_shape(const CommentToolState& state) {
    return state.drawing && click_by_click(state.drawing->kind);
}

// Answers whether a vertex shape was open, so a caller can tell if the key was used. The drawing
// goes with its last point, so an open one always has a point for front() and back() to read.
bool remove_last_vertex(CommentToolState& state) {
    if (!placing_vertex_shape(state)) return false;
    std::vector<geom::Point>& points = state.drawing->points;
    if (!points.empty()) points.pop_back();
    if (points.empty()) state.drawing.reset();  // gives the storage back
    return true;
}

CommentFrame comment_tool_on_page(CommentKind kind, CommentToolState& state,
                                  const CommentPage& page, const CanvasInput& in,
                                  const CommentKeys& keys) {
    CommentFrame out;
    const DrawnPage& drawn = page.drawn;
    const ScreenRect& bounds = drawn.placement.screen;
    const bool over_page = in.pointer && bounds.contains(*in.pointer);

    // Tested before the kind and page, so Escape drops a drawing begun with another tool or on
    // another page. Returning at once keeps a click of the same frame from starting a new one.
    if (state.drawing && keys.escape) {
        state.drawing.reset();
        return out;
    }
    if (markup_kind(kind))
        return out;
    if (over_page)
        out.cursor = kind == CK::Caret ? PointerShape::Text : PointerShape::Crosshair;

    const auto here = [&](ScreenPoint p) { return drawn.screen_to_page_point(p); };
    const bool click = in.any_click() && over_page;

    if (kind == CK::Note || kind == CK::FreeText) {
        if (click)
            open_composer(state, out,
                          kind == CK::Note ? CommentComposer::Note : CommentComposer::TextBox,
                          page.index, here(*in.pointer));
        return out;
    }
    if (kind == CK::Caret) {
        if (click) {
            const geom::Point at = here(*in.pointer);
            // An anchor gives both the place and the text height; without one the text goes where
            // the click was, at the fallback height.
            const auto caret = page.caret_anchor ? page.caret_anchor(*in.pointer) : std::nullopt;
            if (caret)
                open_composer(state, out, CommentComposer::InsertedText, page.index, caret->first,
                              {caret->second, 0});
            else
                open_composer(state, out, CommentComposer::InsertedText, page.index, at,
                              {inserted_text_height, 0});
        }
        return out;
    }
    if (kind == CK::Attach) {
        if (click) {
            state.attach = AttachRequest{page.index, here(*in.pointer)};
            out.clear_selected_comment = true;
        }
        return out;
    }

    if (drag_kind(kind) || kind == CK::Callout) {
        // Begins at the press and not at the pointer, which has already moved when the drag is
        // reported. A press outside this page starts nothing on it.
        if (in.drag_started && in.press_origin && bounds.contains(*in.press_origin)) {
            state.drawing = CommentDrawing{kind, page.index, {here(*in.press_origin)}};
            out.clear_selected_comment = true;
        }
        const bool mine =
            state.drawing && state.drawing->page == page.index && state.drawing->kind == kind;
        // The frame of the release is included so the shape reaches the point where the button was
        // let go; clamping keeps it on the page.
        if (mine && in.pointer && (in.dragged || in.drag_stopped)) {
            const ScreenPoint p = clamped_into(*in.pointer, bounds);
            std::vector<geom::Point>& points = state.drawing->points;
            if (kind == CK::Ink || kind == CK::Eraser) {
                // The gap is taken from the last kept sample: with the pointer at 0, 1 and 2
                // points along a line, 1 is skipped and 2 is kept.
                if (screen_gap(drawn, points.back(), p) >= ink_step)
                    points.push_back(here(p));
            } else {
                // The other shapes need only the start and the present end, so the previous end is
                // replaced on each move.
                points.resize(1);
                points.push_back(here(p));
            }
        }
        if (mine && in.drag_stopped) {
            if (kind == CK::Callout) {
                // The composer opens at the drag's end and takes its start along as the value.
                const CommentDrawing drawing = std::move(*state.drawing);
                state.drawing.reset();
                const geom::Point a = drawing.points.front();
                const geom::Point b = drawing.points.back();
                // A shorter drag makes nothing.
                if (drawing.points.size() >= 2 && std::hypot(b.x - a.x, b.y - a.y) >= least_callout)
                    open_composer(state, out, CommentComposer::Callout, page.index, b, {a.x, a.y});
            } else {
                finish_drawing(state, page, out);
            }
        } else if (kind == CK::Ink && click && !state.drawing) {
            // A click without a drag leaves a dot.
            state.drawing = CommentDrawing{kind, page.index, {here(*in.pointer)}};
            finish_drawing(state, page, out);
        }
        return out;
    }

    if (click_by_click(kind)) {
        const bool open =
            state.drawing && state.drawing->kind == kind && state.drawing->page == page.index;
        // A click with another tool or on another page replaces the unfinished shape.
        if (click && !open) {
            state.drawing = CommentDrawing{kind, page.index, {here(*in.pointer)}};
            out.clear_selected_comment = true;
        } else if (click && open) {
            std::vector<geom::Point>& points = state.drawing->points;
            // Three corners must exist before a click near the first one closes the shape. A
            // polyline has no closing side, so there such a click is an ordinary vertex.
            const bool closes = points.size() >= 3 && kind != CK::Polyline &&
                                screen_gap(drawn, points.front(), *in.pointer) <= close_on_first;
            if (closes) {
                finish_drawing(state, page, out);
                return out;
            }
            // A click within 2 points of the last vertex adds none, so the repeated click of a
            // double click does not leave a doubled corner.
            if (screen_gap(drawn, points.back(), *in.pointer) >= same_click)
                points.push_back(here(*in.pointer));
        }
        // Asked again because the click above may just have begun a drawing. Finishing with too
        // few points, such as Enter after two polygon corners, discards the shape.
        const bool still_open =
            state.drawing && state.drawing->kind == kind && state.drawing->page == page.index;
        if (still_open && (in.double_clicked || keys.enter)) {
            finish_drawing(state, page, out);
        } else if (still_open && (keys.backspace || keys.del) && !keys.widget_has_focus) {
            remove_last_vertex(state);
        }
    }
    return out;
}

}  // namespace folionix::ui::canvas
