#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"
#include "ui/canvas/tools/link_tool.hpp"
#include "ui/canvas/tools/measure_session.hpp"
#include "ui/canvas/tools/object_selection.hpp"
#include "ui/canvas/tools/rectangle_tools.hpp"

// What the page canvas's tools keep in a tab between frames, and the requests they leave for
// the document view to act on after the frame.
namespace folionix::ui::canvas {

// A request of a rectangle tool that is not an edit: zoom to a rectangle, take a snapshot, place
// a signature box, mark an area or open the crop dialog.
using RectangleRequest = std::variant<std::monostate, MarqueeRequest, SignatureRectRequest,
                                      AreaMarkRequest, CropDialogRequest>;

struct CanvasTools {
    ObjectSelection objects;
    CommentToolState comments;
    std::optional<RectangleDrag> rectangle_drag;
    MeasureSession measure;
    LinkGesture links;
    RectangleRequest rectangle_request;
    // The pointer shape the tools asked for this frame; none: the default arrow.
    std::optional<PointerShape> cursor;
    // The rubber band a rectangle tool shows this frame.
    std::optional<ScreenRect> band;
    // The comment under the pointer this frame (page, annotation index) and its hover text.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> hovered_comment;
    std::optional<std::string> hover_text;
    // The undo name of the last edit the canvas queued, for the automation report.
    std::string last_queued;
    // Pages being dragged in the page grid, in page order.
    std::optional<std::vector<std::uint64_t>> grid_drag;
    // The tool kind seen last frame: a change of tool drops the gestures of the old one.
    std::optional<std::uint16_t> tool_seen;
};

}  // namespace folionix::ui::canvas
