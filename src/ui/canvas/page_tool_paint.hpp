#pragma once

#include <imgui.h>

#include <optional>
#include <vector>

#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/link_tool.hpp"

// The page tools' feedback painted over a page, and the few screen helpers the tools share
// with it.
namespace folionix::ui::canvas::tool_paint {

ImVec2 iv(ScreenPoint p);
ScreenRect grow(const ScreenRect& r, float by);
// A user-space rectangle (left, bottom, right, top) on the screen.
ScreenRect user_rect_on_screen(const DrawnPage& drawn, double x0, double y0, double x1, double y1);
// Strokes centred on the path: an outside stroke of width w sits on the rectangle grown by w/2.
void stroke_outside(ImDrawList* draw, const ScreenRect& r, Rgba colour, float width,
                    float rounding = 0);
void fill(ImDrawList* draw, const ScreenRect& r, Rgba colour);
// Screen points per page point along the page's width, whatever its rotation.
double page_screen_scale(const DrawnPage& drawn);
// The comment under a screen point, by the same hit rule as every other comment gesture.
const annot::Comment* comment_under(const PageAnnotations* annotations, const DrawnPage& drawn,
                                    ScreenPoint at);

// The fill of a redaction mark under the pointer: the preference's colour, each component
// clamped to 0..1 and scaled to a byte (truncated), opaque.
Rgba redaction_hover_colour(const settings::RealColor& colour);
// The redaction mark under the pointer filled, the hovered comment's outline and the selected
// comment's frame and grips.
void draw_comment_feedback(ImDrawList* draw, const PageToolContext& ctx, const DrawnPage& drawn,
                           const CanvasInput& in, bool drawing_in_progress,
                           const std::optional<CommentDrag>& drag, const engine::EditOp* pending,
                           bool signature_preview_shown);
// The shapes drawn a moment ago on this page, while its image does not show them yet, then the
// shape being drawn.
void draw_comment_in_progress(ImDrawList* draw, const PageToolContext& ctx, const DocumentTab& tab,
                              const DrawnPage& drawn, const CanvasInput& in);
void draw_measurement(ImDrawList* draw, const measure::MeasureTool& session, const DrawnPage& drawn,
                      const CanvasInput& in);
void draw_links(ImDrawList* draw, const LinkGesture& gesture, const DrawnPage& drawn,
                const std::vector<PageLink>& links, const CanvasInput& in);
void draw_object_selection(ImDrawList* draw, const ObjectSelection& selection,
                           const DrawnPage& drawn);
// The comparison's marks of this page, then the fading flash frame.
void draw_page_marks(ImDrawList* draw, const CanvasTools& tools, const DrawnPage& drawn,
                     std::optional<std::uint8_t> flash);
// Hover texts of the links and comments under the pointer; a select-tool click follows a link.
void hover_texts(const PageToolContext& ctx, const DrawnPage& drawn, const CanvasInput& in,
                 bool drawing_in_progress, bool click_used, PageToolsOutput& out);

}  // namespace folionix::ui::canvas::tool_paint
