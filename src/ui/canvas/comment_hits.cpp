/*
 * Turns comments from page coordinates into screen rectangles, and answers from these which
 * comment lies under a point and where one being changed is drawn. Both paths go through the same
 * page-to-screen conversion, so hits and drawing follow the page's current placement. Hit testing
 * reads the stored geometry only, while the live rectangle also takes in a queued edit or a drag.
 * Nothing is kept between calls: the drag, the pointer and the pending edit come from the caller
 * each time.
 */
#include "ui/canvas/comment_hits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::canvas {

namespace {

bool is_text_markup(const annot::Comment& c) {
    return c.subtype == "Squiggly" || c.subtype == "Highlight" || c.subtype == "Underline" ||
           c.subtype == "StrikeOut";
}

ScreenRect on_screen(const DrawnPage& drawn, double x0, double y0, double x1, double y1) {
    return page_rect_to_screen(drawn.placement, drawn.document, drawn.page,
                               {static_cast<float>(x0), static_cast<float>(y0),
                                static_cast<float>(x1), static_cast<float>(y1)});
}

ScreenRect normalised_pair(ScreenPoint a, ScreenPoint b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool near(const ScreenRect& r, ScreenPoint p) {
    const float m = comment_hit_margin;
    return r.min.x - m <= p.x && p.x <= r.max.x + m && r.min.y - m <= p.y && p.y <= r.max.y + m;
}

// Works in screen units from the rectangle at the press and the whole pointer offset since then,
// so repeated calls don't add up rounding.
ScreenRect resized(const ScreenRect& base, const CommentDrag& drag, ScreenPoint pointer,
                   bool ratio_modifier) {
    const float dx = pointer.x - drag.press.x;
    const float dy = pointer.y - drag.press.y;
    const float w = base.width();
    const float h = base.height();
    bool lock = drag.keep_ratio;
    float ratio = drag.ratio;
    // The modifier takes the ratio from the comment's present shape; a rectangle with no width or
    // height has none, so it resizes freely.
    if (ratio_modifier && !drag.keep_ratio) {
        lock = w > 0 && h > 0;
        ratio = lock ? w / h : 0;
    }
    const int sx = drag.side_x;
    const int sy = drag.side_y;
    // Only corners obey the ratio: with one side at 0 the drag falls through to the free resize
    // below.
    if (sx != 0 && sy != 0 && lock && ratio > 0 && std::isfinite(ratio)) {
        float width = w + sx * dx;
        const float by_height = (h + sy * dy) * ratio;
        // The axis asking for the larger size wins. A 100 by 50 box (ratio 2) dragged by 10, 20 at
        // its bottom right asks for 110 by width and 70 * 2 = 140 by height, so it becomes 140 by
        // 70.
        if (!std::isnan(by_height)) width = std::max(width, by_height);
        width = std::max(width, comment_min_side);
        // Keeps the height at the minimum too: with ratio 2 the width stops at 8 and the height at
        // 4. A locked corner therefore never crosses the fixed one.
        width = std::max(width, comment_min_side * ratio);
        const ScreenPoint fixed{sx == 1 ? base.min.x : base.max.x, sy == 1 ? base.min.y : base.max.y};
        ScreenPoint moving{fixed.x + sx * width, fixed.y + sy * width / ratio};
        if (std::isnan(moving.x)) moving.x = fixed.x;
        if (std::isnan(moving.y)) moving.y = fixed.y;
        return normalised_pair(fixed, moving);
    }
    ScreenRect r = base;
    if (sx == 1) r.max.x += dx;
    if (sx == -1) r.min.x += dx;
    if (sy == 1) r.max.y += dy;
    if (sy == -1) r.min.y += dy;
    // An edge dragged past the opposite one turns the rectangle over.
    return normalised_pair(r.min, r.max);
}

}  // namespace

std::vector<ScreenRect> comment_screen_rects(const DrawnPage& drawn, const annot::Comment& comment) {
    // Other subtypes use their rectangle even if they carry quadrilaterals.
    if (is_text_markup(comment)) return quad_boxes_on_screen(drawn, comment);
    return {on_screen(drawn, comment.rect[0], comment.rect[1], comment.rect[2], comment.rect[3])};
}

std::vector<ScreenRect> quad_boxes_on_screen(const DrawnPage& drawn, const annot::Comment& comment) {
    std::vector<ScreenRect> rects;
    if (!comment.quad_points.empty()) {
        rects.reserve(comment.quad_points.size());
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (const auto& q : comment.quad_points) {
            double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
            // The eight values alternate x and y. Each is tested alone, so a corner with a NaN x
            // still counts with its y.
            for (std::size_t i = 0; i < 8; i += 2) {
                if (!std::isnan(q[i])) {
                    x0 = std::min<double>(x0, q[i]);
                    x1 = std::max<double>(x1, q[i]);
                }
                if (!std::isnan(q[i + 1])) {
                    y0 = std::min<double>(y0, q[i + 1]);
                    y1 = std::max<double>(y1, q[i + 1]);
                }
            }
            rects.push_back(on_screen(drawn, x0, y0, x1, y1));
        }
        return rects;
    }
    rects.push_back(on_screen(drawn, comment.rect[0], comment.rect[1], comment.rect[2], comment.rect[3]));
    return rects;
}

// The result points into `comments`, so it lasts no longer than that storage.
const annot::Comment* annotation_at(const DrawnPage& drawn, std::span<const annot::Comment> comments,
                                    ScreenPoint at) {
    if (comments.empty() || drawn.comments_hidden) return nullptr;
    const annot::Comment* found = nullptr;
    for (const annot::Comment& c : comments) {
        if (c.page != drawn.page || c.in_reply_to || c.subtype == "Popup") continue;
        for (const ScreenRect& r : comment_screen_rects(drawn, c)) {
            if (near(r, at)) {
                found = &c;
                // Leaves only the loop over rectangles; the outer one goes on, so that a later
                // comment replaces this one.
                break;
            }
        }
    }
    return found;
}

ScreenRect live_comment_rect(const DrawnPage& drawn, const annot::Comment& comment,
                             const CommentDrag* drag, std::optional<ScreenPoint> pointer,
                             bool ratio_modifier, const engine::EditOp* pending) {
    const auto& r = comment.rect;
    const ScreenRect base = on_screen(drawn, r[0], r[1], r[2], r[3]);
    const engine::CommentRef self{drawn.page, comment.index};
    if (pending != nullptr) {
        if (const auto* move = std::get_if<engine::EditOp::MoveComment>(&pending->data);
            move != nullptr && move->comment == self) {
            // The queued offset is in page units, so it is added before the conversion, unlike the
            // drag's offset below, which is already in screen units.
            return on_screen(drawn, r[0] + move->dx, r[1] + move->dy, r[2] + move->dx,
                             r[3] + move->dy);
        }
        if (const auto* resize = std::get_if<engine::EditOp::ResizeComment>(&pending->data);
            resize != nullptr && resize->comment == self) {
            const engine::Rect& n = resize->rect;
            return on_screen(drawn, n.x0, n.y0, n.x1, n.y1);
        }
    }
    if (drag == nullptr || !pointer || drag->kind == 0 || drag->page != drawn.page ||
        drag->comment != comment.index) {
        return base;
    }
    if (drag->kind == 1) {
        const float dx = pointer->x - drag->press.x;
        const float dy = pointer->y - drag->press.y;
        return {{base.min.x + dx, base.min.y + dy}, {base.max.x + dx, base.max.y + dy}};
    }
    return resized(base, *drag, *pointer, ratio_modifier);
}

}  // namespace folionix::ui::canvas
