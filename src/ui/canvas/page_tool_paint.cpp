/*
 * Draws the tools' overlays for one shown page into an ImGui draw list: comment frames and shapes,
 * measurements, links, object selections and marks. Positions mostly start in page units, are
 * turned into screen points through the DrawnPage, and are then stroked or filled by a few shared
 * helpers. The draw functions read the tool state without changing it, while hover_texts fills a
 * PageToolsOutput with the text and link action under the pointer. Later calls paint over earlier
 * ones, so the order of statements settles what lies on top.
 */
#include "ui/canvas/page_tool_paint.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/comment_hits.hpp"
#include "ui/canvas/overlays/tool_style.hpp"
#include "ui/canvas/tools/shape_preview.hpp"
#include "ui/menus/canvas_handles.hpp"
#include "ui/theme/interface_fonts.hpp"

namespace folionix::ui::canvas::tool_paint {

using Kind = settings::QuickTool::Kind;

namespace {

// Callers pass corners in whatever order a drag or a conversion gives them; sorting makes min the
// upper left, as contains and the drawing calls expect.
ScreenRect normalised(ScreenPoint a, ScreenPoint b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace

ImVec2 iv(ScreenPoint p) {
    return {p.x, p.y};
}

// A negative amount shrinks the rectangle, which stroke_inside uses.
ScreenRect grow(const ScreenRect& r, float by) {
    return {{r.min.x - by, r.min.y - by}, {r.max.x + by, r.max.y + by}};
}

// Page y grows upwards and screen y downwards, and the view may be turned, so the converted
// corners can come out swapped and need sorting.
ScreenRect user_rect_on_screen(const DrawnPage& drawn, double x0, double y0, double x1, double y1) {
    return normalised(drawn.page_to_screen({x0, y0}), drawn.page_to_screen({x1, y1}));
}

void stroke_outside(ImDrawList* draw, const ScreenRect& r, Rgba colour, float width,
                    float rounding) {
    // A stroke is centred on its path, so moving the path out by half the width leaves the content
    // of r uncovered: a width of 2 moves it by 1.
    const ScreenRect g = grow(r, width / 2);
    draw->AddRect(iv(g.min), iv(g.max), im_colour(colour), rounding, 0, width);
}

void fill(ImDrawList* draw, const ScreenRect& r, Rgba colour) {
    draw->AddRectFilled(iv(r.min), iv(r.max), im_colour(colour));
}

// Gives screen units per page unit. Measuring the length of a converted 100-unit span works at
// each view rotation, even where the span runs vertically on screen: 150 screen units give 1.5.
double page_screen_scale(const DrawnPage& drawn) {
    const ScreenPoint a = drawn.page_to_screen({0, 0});
    const ScreenPoint b = drawn.page_to_screen({100, 0});
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y) / 100;
}

const annot::Comment* comment_under(const PageAnnotations* annotations, const DrawnPage& drawn,
                                    ScreenPoint at) {
    if (annotations == nullptr) return nullptr;
    // The result points into the page's comment list, so it must not be kept longer than that
    // list.
    return annotation_at(drawn, *annotations->comments.on_page(drawn.page), at);
}

namespace {

void stroke_inside(ImDrawList* draw, const ScreenRect& r, Rgba colour, float width) {
    const ScreenRect g = grow(r, -width / 2);
    draw->AddRect(iv(g.min), iv(g.max), im_colour(colour), 0, 0, width);
}

void grip(ImDrawList* draw, ScreenPoint at, float radius, float stroke) {
    draw->AddCircleFilled(iv(at), radius, im_colour(white), 16);
    draw->AddCircle(iv(at), radius, im_colour(selection_blue), 16, stroke);
}

void paint_comment_shape(ImDrawList* draw, const PageToolContext& ctx, const DrawnPage& drawn,
                         CommentKind kind, const std::vector<geom::Point>& page_points,
                         std::optional<ScreenPoint> pointer) {
    std::vector<ScreenPoint> points;
    for (const geom::Point& p : page_points) points.push_back(drawn.page_to_screen(p));
    // Stands in when the context has no styles; being static, it is built once and not for each
    // shape.
    static const std::vector<settings::CommentStyle> no_styles;
    // The cast carries the number over unchanged, so CommentKind and CommentToolKind must keep
    // matching values.
    const engine::CommentStyle style =
        tool_comment_style(ctx.comment_styles != nullptr ? *ctx.comment_styles : no_styles,
                           static_cast<settings::CommentToolKind>(kind));
    const ShapePreview preview =
        shape_preview(kind, points, pointer, static_cast<float>(page_screen_scale(drawn)), style);
    const ImU32 colour = im_colour(preview.colour);
    for (const std::vector<ScreenPoint>& path : preview.paths) {
        // A polyline needs two points to show anything, so a lone point becomes a dot. Its radius
        // is at least 1, which keeps thin strokes visible.
        if (path.size() == 1) {
            draw->AddCircleFilled(iv(path.front()), std::max(preview.width / 2, 1.0f), colour);
            continue;
        }
        std::vector<ImVec2> line;
        for (const ScreenPoint& p : path) line.push_back(iv(p));
        draw->AddPolyline(line.data(), static_cast<int>(line.size()), colour, 0, preview.width);
    }
    for (const ScreenRect& r : preview.boxes) {
        draw->AddRect(iv(r.min), iv(r.max), colour, 0, 0, preview.width);
    }
    for (const ScreenRect& r : preview.ellipses) {
        const ScreenPoint c = r.centre();
        // An ellipse from a polyline: the toolkit draws only circles.
        std::vector<ImVec2> ring;
        // The 48 points are 7.5 degrees apart. The end point at 360 degrees is not added, because
        // the closed flag joins the last point to the first.
        for (int i = 0; i < 48; ++i) {
            const float t = static_cast<float>(i) * 6.2831853f / 48;
            ring.push_back({c.x + r.width() / 2 * std::cos(t), c.y + r.height() / 2 * std::sin(t)});
        }
        draw->AddPolyline(ring.data(), static_cast<int>(ring.size()), colour, ImDrawFlags_Closed,
                          preview.width);
    }
    if (preview.closing_ring) {
        draw->AddCircle(iv(*preview.closing_ring), closing_ring_radius, im_colour(closing_ring_colour),
                        24, 1);
    }
}

ScreenRect page_units_on_screen(const DrawnPage& drawn, const std::array<float, 4>& rect) {
    return page_rect_to_screen(drawn.placement, drawn.document, drawn.page, rect);
}

}  // namespace

Rgba redaction_hover_colour(const settings::RealColor& colour) {
    // The setting holds no alpha: the preview is opaque.
    const auto byte = [](double c) {
        // Non-finite values become 0 first, since clamp lets NaN through and converting NaN to an
        // integer is undefined. The product is truncated: 0.5 gives 127.
        return static_cast<std::uint8_t>(std::clamp(std::isfinite(c) ? c : 0.0, 0.0, 1.0) * 255);
    };
    return Rgba{byte(colour[0]), byte(colour[1]), byte(colour[2]), 255};
}

void draw_comment_feedback(ImDrawList* draw, const PageToolContext& ctx, const DrawnPage& drawn,
                           const CanvasInput& in, bool drawing_in_progress,
                           const std::optional<CommentDrag>& drag, const engine::EditOp* pending,
                           bool signature_preview_shown) {
    if (ctx.annotations == nullptr || ctx.comments_hidden) return;
    const annot::Comment* selected = nullptr;
    // The selection is a pair of page and comment index, so on other pages selected stays null and
    // no frame is drawn.
    if (ctx.selected_comment && ctx.selected_comment->first == drawn.page) {
        for (const annot::Comment& c : *ctx.annotations->comments.on_page(drawn.page)) {
            if (c.index == ctx.selected_comment->second) selected = &c;
        }
    }
    // Hover feedback stops while a shape is being drawn; the selection frame further down does not
    // depend on this.
    if (!drawing_in_progress && in.pointer && in.hovered) {
        const annot::Comment* hovered = comment_under(ctx.annotations, drawn, *in.pointer);
        if (hovered != nullptr && hovered->subtype == "Redact" && ctx.redact_prefs != nullptr) {
            // The mark under the pointer shows the area it will black out.
            for (const ScreenRect& r : quad_boxes_on_screen(drawn, *hovered))
                fill(draw, r, redaction_hover_colour(ctx.redact_prefs->hover_fill));
        }
        // Select outlines whatever comment is hovered unless the hand is active, while Fill & Sign
        // outlines its own items alone.
        const bool outlined_tool = (ctx.tool.kind == Kind::Select && !ctx.hand) ||
                                   (ctx.tool.kind == Kind::FillSign && hovered != nullptr &&
                                    hovered->fill_sign);
        // Comparing addresses works because the store hands out the same list for a page it still
        // holds. The selected comment is left out here, as it gets its own frame below.
        if (hovered != nullptr && hovered != selected && outlined_tool) {
            for (const ScreenRect& r : comment_screen_rects(drawn, *hovered)) {
                stroke_outside(draw, grow(r, 2), hover_blue, 1, 2);
            }
        }
    }
    if (selected != nullptr && !selected->in_reply_to) {
        // Replies get no frame of their own. For other comments these are the resting rectangles,
        // one or several.
        auto rects = comment_screen_rects(drawn, *selected);
        // A comment being moved or resized is framed where it is dragged to.
        const bool marked_lines = !selected->quad_points.empty() &&
                                  (selected->subtype == "Highlight" || selected->subtype == "Underline" ||
                                   selected->subtype == "StrikeOut" || selected->subtype == "Squiggly");
        // Text markup over a single line also has one rectangle, so the count alone would not tell
        // it from a comment that can be dragged.
        if (rects.size() == 1 && !marked_lines) {
            rects.front() = live_comment_rect(drawn, *selected, drag ? &*drag : nullptr, in.pointer,
                                              false, pending);
        }
        // The preview's picture is the feedback of a dragged signature: no frame over it.
        for (const ScreenRect& r : rects) {
            if (signature_preview_shown) break;
            const ScreenRect g = grow(r, 2);
            draw->AddRect(iv(g.min), iv(g.max), im_colour(selection_blue), 0, 0, 1);
        }
        // Grips need one rectangle to sit on and the right to comment. They use the updated
        // rectangle, so they follow a drag.
        if (ctx.may_comment && is_box_comment(*selected) && rects.size() == 1) {
            const ScreenRect& r = rects.front();
            const float cx = r.centre().x, cy = r.centre().y;
            // Clockwise from the upper left corner: corners and side middles in turn, eight grips.
            for (const ScreenPoint p : {r.min, ScreenPoint{cx, r.min.y}, ScreenPoint{r.max.x, r.min.y},
                                        ScreenPoint{r.max.x, cy}, r.max, ScreenPoint{cx, r.max.y},
                                        ScreenPoint{r.min.x, r.max.y}, ScreenPoint{r.min.x, cy}}) {
                grip(draw, p, 4.5f, 1);
            }
        }
    }
}

void draw_comment_in_progress(ImDrawList* draw, const PageToolContext& ctx, const DocumentTab& tab,
                              const DrawnPage& drawn, const CanvasInput& in) {
    // Finished shapes are drawn without a pointer, so no segment trails after the mouse. They come
    // first and lie under the shape still being drawn.
    for (const RecentShapes::Entry* shape : tab.recent_shapes.shown_on(drawn.page, in.time))
        paint_comment_shape(draw, ctx, drawn, shape->kind, shape->points, std::nullopt);
    const CommentToolState& state = tab.tools.comments;
    // A drawing belongs to the page it was started on; on other pages nothing more is painted.
    if (!state.drawing || state.drawing->page != drawn.page) return;
    paint_comment_shape(draw, ctx, drawn, state.drawing->kind, state.drawing->points,
                        in.hovered ? in.pointer : std::nullopt);
}

void draw_measurement(ImDrawList* draw, const measure::MeasureTool& session, const DrawnPage& drawn,
                      const CanvasInput& in) {
    if (const std::optional<MeasureDrawing> shown = measure_drawing(session, drawn, in)) {
        std::vector<ImVec2> points;
        for (const ScreenPoint& p : shown->points) points.push_back(iv(p));
        draw->AddPolyline(points.data(), static_cast<int>(points.size()), im_colour(measure_blue),
                          shown->closed ? ImDrawFlags_Closed : 0, 1.5f);
        // The dots follow the line so that they cover its corners.
        for (const ImVec2& p : points) draw->AddCircleFilled(p, 3, im_colour(measure_blue));
        if (shown->label) {
            ImFont* font = theme::font(theme::FontFamily::Semibold, 12);
            draw->AddText(font, 12, iv(shown->label->at), im_colour(measure_blue),
                          shown->label->text.c_str());
        }
    }
    // The ring tells that the point sits on the drawing.
    if (const std::optional<SnapMarker> marker = snap_marker(session, drawn, in)) {
        const ImVec2 at = iv(marker->centre);
        draw->AddCircle(at, 6, im_colour(snap_green), 16, 1);
        // The name's bottom-left corner sits 10 right of and 10 above the point.
        ImFont* font = theme::font(theme::FontFamily::Proportional, 11);
        // The text is bounded by two pointers, so the name needs no terminating zero.
        const char* begin = marker->name.data();
        const char* end = begin + marker->name.size();
        // AddText places the upper left corner, so the height is subtracted as well: at y = 200 a
        // text 13 high starts at 177 and ends at 190. The font size must be the same in both
        // calls.
        const float height = font->CalcTextSizeA(11, FLT_MAX, 0, begin, end).y;
        draw->AddText(font, 11, {at.x + 10, at.y - 10 - height}, im_colour(measure_blue), begin, end);
    }
}

void draw_links(ImDrawList* draw, const LinkGesture& gesture, const DrawnPage& drawn,
                const std::vector<PageLink>& links, const CanvasInput& in) {
    for (const PageLink& link : links) {
        const ScreenRect r = user_rect_on_screen(drawn, link.rect[0], link.rect[1], link.rect[2],
                                                 link.rect[3]);
        // Page and link id must both match for a link to count as selected.
        const bool selected = gesture.selected && gesture.selected->page == drawn.page &&
                              gesture.selected->link == link.id;
        if (selected) stroke_outside(draw, r, selection_blue, 2);
        else stroke_outside(draw, r, scaled(selection_blue, 0.6f), 1);
    }
    // The band of a new link is drawn on the page where the drag began. Sorting the corners lets
    // the drag run in any direction.
    if (gesture.drag_start && gesture.drag_start->page == drawn.page && in.pointer) {
        const ScreenRect r = normalised(gesture.drag_start->at, *in.pointer);
        fill(draw, r, band_fill);
        stroke_inside(draw, r, selection_blue, 1);
    }
}

void draw_object_selection(ImDrawList* draw, const ObjectSelection& selection,
                           const DrawnPage& drawn) {
    const ObjectSelectionDrawing d = object_selection_drawing(selection, drawn, drawn.page);
    // Objects are painted first, then the group's frame, then the selection band, so the band
    // stays visible over both.
    for (const ScreenRect& r : d.objects) {
        fill(draw, r, object_fill);
        draw->AddRect(iv(r.min), iv(r.max), im_colour(selection_blue), 0, 0, 1.5f);
    }
    if (d.group) draw->AddRect(iv(d.group->min), iv(d.group->max), im_colour(hover_blue), 0, 0, 1);
    if (d.band) {
        fill(draw, *d.band, band_fill);
        draw->AddRect(iv(d.band->min), iv(d.band->max), im_colour(selection_blue), 0, 0, 1);
    }
}

void draw_page_marks(ImDrawList* draw, const CanvasTools& tools, const DrawnPage& drawn,
                     std::optional<std::uint8_t> flash) {
    for (const DifferenceMark& mark : tools.difference_marks) {
        // The marks cover the whole document, so those of other pages are passed over.
        if (mark.page != drawn.page) continue;
        const ScreenRect r = grow(page_units_on_screen(drawn, mark.rect), 1.5f);
        draw->AddRectFilled(iv(r.min), iv(r.max), im_colour(difference_fill(mark.colour)), 2);
    }
    if (flash) {
        // Maps 0 to 255 onto 0 to 1, so 51 draws at 0.2. The flash rectangle is placed on the
        // drawn page without a page check, so the caller must pass a value for the flashing page
        // alone.
        const float a = *flash / 255.0f;
        const Rgba colour = scaled({27, 99, 224, 255}, a);
        stroke_outside(draw, grow(page_units_on_screen(drawn, tools.flash.rect), 4), colour, 2.5f, 3);
    }
}

void hover_texts(const PageToolContext& ctx, const DrawnPage& drawn, const CanvasInput& in,
                 bool drawing_in_progress, bool click_used, PageToolsOutput& out) {
    if (ctx.annotations == nullptr || !in.hovered || !in.pointer) return;
    if (!drawn.placement.screen.contains(*in.pointer)) return;
    if (ctx.tool.kind != Kind::FillSign) {
        // Holding the list in a local keeps it alive for the loop, whatever the store drops
        // meanwhile.
        const PageLinks::List links = ctx.annotations->links.on_page(drawn.page);
        for (const annot::LinkInfo& link : *links) {
            const ScreenRect r = user_rect_on_screen(drawn, link.rect[0], link.rect[1],
                                                     link.rect[2], link.rect[3]);
            // The loop goes on after a hit, so where links overlap the last one in the list sets
            // both the text and the action.
            if (!r.contains(*in.pointer)) continue;
            out.hover_text = link_hover_text(link.target, ctx.annotations->page_labels);
            const bool select_tool = ctx.tool.kind == Kind::Select && !ctx.hand;
            // Following a link takes the Select tool without the hand and a click nothing else has
            // used; the hover text appears with other tools too.
            if (in.any_click() && select_tool && !click_used) out.link_action = LinkAction{link.target};
        }
    }
    // A link's text wins over a comment's. These conditions come after the link loop, so links
    // still answer while comments are hidden.
    if (out.hover_text || drawing_in_progress || ctx.comments_hidden) return;
    // The tool kind is tested first because sub is read as a CommentKind just for the Comment
    // tool.
    if (ctx.tool.kind == Kind::Comment &&
        (static_cast<CommentKind>(ctx.tool.sub) == CommentKind::Ink ||
         static_cast<CommentKind>(ctx.tool.sub) == CommentKind::Eraser)) {
        return;
    }
    for (const annot::Comment& c : *ctx.annotations->comments.on_page(drawn.page)) {
        if (c.subtype == "Popup") continue;
        const ScreenRect r = user_rect_on_screen(drawn, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        if (!r.contains(*in.pointer)) continue;
        // A comment without text does not end the search, so one that overlaps it further down the
        // list can still supply the text.
        if (auto text = comment_hover_text(c, ctx.hide_empty_highlight_hover)) {
            out.hover_text = std::move(text);
            return;
        }
    }
}

}  // namespace folionix::ui::canvas::tool_paint
