#include "ui/canvas/tools/comment_move.hpp"

#include <cmath>
#include <utility>

namespace folionix::ui::canvas {

namespace {

PointerShape grip_cursor(GripSides sides) {
    if (sides.x == 0 && sides.y == 0) return PointerShape::Move;
    if (sides.x == 0) return PointerShape::ResizeVertical;
    if (sides.y == 0) return PointerShape::ResizeHorizontal;
    return sides.x == sides.y ? PointerShape::ResizeNwse : PointerShape::ResizeNesw;
}

}  // namespace

std::optional<GripSides> comment_press_target(const annot::Comment* comment, bool with_grips,
                                              const ScreenRect& rect, ScreenPoint press) {
    if (const auto handle = comment_handle_at(comment, with_grips, rect, press)) return handle;
    const float m = comment_hit_margin;
    if (press.x >= rect.min.x - m && press.x <= rect.max.x + m && press.y >= rect.min.y - m &&
        press.y <= rect.max.y + m) {
        return GripSides{};
    }
    return std::nullopt;
}

CommentMoveOutcome move_selected_comment(std::optional<CommentDrag>& drag, const DrawnPage& drawn,
                                         const annot::Comment* selected, bool may_change,
                                         bool with_grips, const CanvasInput& in,
                                         std::optional<float> picture_ratio) {
    CommentMoveOutcome out;
    const bool ours = drag && drag->page == drawn.page;
    if (selected == nullptr || !may_change || selected->page != drawn.page) {
        if (ours) drag.reset();
        return out;
    }
    const auto& r = selected->rect;
    const ScreenRect rect =
        page_rect_to_screen(drawn.placement, drawn.document, drawn.page, {r[0], r[1], r[2], r[3]});
    if (!drag && in.drag_started && in.press_origin) {
        if (const auto target = comment_press_target(selected, with_grips, rect, *in.press_origin)) {
            CommentDrag started;
            started.kind = target->x == 0 && target->y == 0 ? 1 : 2;
            started.side_x = target->x;
            started.side_y = target->y;
            started.page = drawn.page;
            started.comment = selected->index;
            started.press = *in.press_origin;
            // A picture keeps its picture's shape and a drawn signature its own from a corner;
            // any other box keeps its shape only with Shift held.
            if (picture_ratio && *picture_ratio > 0 && std::isfinite(*picture_ratio)) {
                const bool quarter = drawn.placement.view_rotation % 180 == 90;
                started.keep_ratio = true;
                started.ratio = quarter ? 1 / *picture_ratio : *picture_ratio;
            } else if (selected->fill_sign && selected->subtype == "Ink" && rect.height() > 0) {
                started.keep_ratio = true;
                started.ratio = rect.width() / rect.height();
            }
            drag = started;
        }
    }
    if (!drag || drag->page != drawn.page || drag->comment != selected->index) {
        if (in.pointer && !in.primary_down) {
            if (const auto target = comment_press_target(selected, with_grips, rect, *in.pointer)) {
                out.cursor = grip_cursor(*target);
            }
        }
        return out;
    }
    out.pointer_taken = true;
    out.cursor = grip_cursor({drag->side_x, drag->side_y});
    if (!in.drag_stopped && in.primary_down) return out;
    // The drag ended: one edit from where the comment was to where it is drawn now.
    const CommentDrag done = *drag;
    drag.reset();
    const std::optional<ScreenPoint> pointer = in.pointer ? in.pointer : in.press_origin;
    if (!pointer) return out;
    const engine::CommentRef ref{drawn.page, selected->index};
    if (done.kind == 1) {
        const float moved = std::hypot(pointer->x - done.press.x, pointer->y - done.press.y);
        if (!(moved >= comment_min_move)) return out;
        const geom::Point from = drawn.screen_to_page_point(done.press);
        const geom::Point to = drawn.screen_to_page_point(*pointer);
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        if (!std::isfinite(dx) || !std::isfinite(dy)) return out;
        out.edit = engine::EditOp{engine::EditOp::MoveComment{ref, dx, dy}};
        return out;
    }
    // Shift held at the release keeps the box's proportions.
    const ScreenRect now =
        live_comment_rect(drawn, *selected, &done, *pointer, in.modifiers.shift, nullptr);
    // A box smaller than this could no longer be seen or gripped.
    if (!(now.width() >= comment_min_side) || !(now.height() >= comment_min_side)) return out;
    const geom::Rect page = drawn.screen_to_page_rect(now);
    if (!(page.x1 > page.x0) || !(page.y1 > page.y0)) return out;
    out.edit = engine::EditOp{engine::EditOp::ResizeComment{ref, {page.x0, page.y0, page.x1, page.y1}}};
    return out;
}

bool fill_sign_item_hovered(const DrawnPage& drawn, std::span<const annot::Comment> comments,
                            const annot::Comment* selected, bool editable,
                            const std::optional<CommentDrag>& drag,
                            std::optional<ScreenPoint> pointer) {
    if (drawn.comments_hidden) return false;
    if (drag && drag->page == drawn.page) return true;
    if (!pointer || !drawn.placement.screen.contains(*pointer)) return false;
    if (selected != nullptr && selected->fill_sign && editable) {
        const auto& r = selected->rect;
        const ScreenRect rect = page_rect_to_screen(drawn.placement, drawn.document, drawn.page,
                                                    {r[0], r[1], r[2], r[3]});
        if (comment_handle_at(selected, true, rect, *pointer)) return true;
    }
    const annot::Comment* under = annotation_at(drawn, comments, *pointer);
    return under != nullptr && under->fill_sign;
}

}  // namespace folionix::ui::canvas
