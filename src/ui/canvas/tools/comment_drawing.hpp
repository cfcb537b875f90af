#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "geom/point.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// The comment tool's gestures on a page: clicks that open a composer, drags that draw a shape,
// click-by-click polygons and the callout drag. Each finished shape is one add-comment edit.
namespace folionix::ui::canvas {

enum class CommentKind : std::uint8_t {
    Note = 0,
    FreeText,
    Highlight,
    Underline,
    Strikeout,
    Squiggly,
    Ink,
    Line,
    Arrow,
    Square,
    Circle,
    Polygon,
    Polyline,
    Cloud,
    Callout,
    Caret,
    Replace,
    Attach,
    Eraser,
};

// A shape being gathered; points in the page's user space.
struct CommentDrawing {
    CommentKind kind = CommentKind::Ink;
    std::uint64_t page = 0;
    std::vector<geom::Point> points;
    bool operator==(const CommentDrawing&) const = default;
};

// A comment waiting for the user's text.
struct CommentComposer {
    enum Kind : std::uint64_t {
        Note = 0,
        TextBox = 1,
        Callout = 2,
        InsertedText = 3,
        ReplacementText = 4,  // the text that replaces selected text
        EditComment = 5,      // new contents of an existing comment
        Reply = 6,            // a reply to `edited`
    };
    std::uint64_t kind = Note;
    std::array<double, 2> value{};  // callout: its press point; inserted text: height first
    std::string text;
    std::uint64_t page = 0;
    geom::Point position;
    bool open = true;
    bool focus_requested = true;  // the text field takes the keyboard focus on its next frame
    engine::CommentRef edited{};    // EditComment: the comment whose contents change
    std::string opened_text{};      // the text it opened with: what typing is measured against
    bool asking_discard = false;  // Escape asked whether the typed text may go
    std::optional<ScreenRect> shown{};  // where it was drawn last, for presses outside it
    bool operator==(const CommentComposer&) const = default;
};

struct AttachRequest {
    std::uint64_t page = 0;
    geom::Point at;
    bool operator==(const AttachRequest&) const = default;
};
// The eraser's path, for the comment layer to turn into an erase edit.
struct EraserPath {
    std::uint64_t page = 0;
    std::vector<geom::Point> points;
    bool operator==(const EraserPath&) const = default;
};

struct CommentToolState {
    std::optional<CommentDrawing> drawing;
    std::optional<CommentComposer> composer;
    std::optional<AttachRequest> attach;
    // What the tool tells the user about a drag that made nothing (English, for the status
    // line); taken by the page view.
    std::optional<std::string_view> message;
};

struct CommentKeys {
    bool escape = false;
    bool enter = false;
    bool backspace = false;
    bool del = false;
    bool widget_has_focus = false;
};

// Where the page's text puts an inserted-text mark for the pointer at a screen point: its anchor
// (page units) and height; none where the text gives no place.
using CaretAnchor = std::function<std::optional<std::pair<geom::Point, double>>(ScreenPoint)>;

struct CommentPage {
    std::uint64_t index = 0;
    const DrawnPage& drawn;
    CaretAnchor caret_anchor;
    std::string author;
};

struct CommentFrame {
    std::optional<engine::EditOp> edit;  // at most one per frame
    std::optional<CommentDrawing> shape;  // the points a shape edit was made of
    std::optional<EraserPath> eraser;
    bool clear_selected_comment = false;
    std::optional<PointerShape> cursor;
};

// The shape a kind makes of its points; none when they are too few or too small.
std::optional<engine::NewComment::Geometry> comment_geometry_for(
    CommentKind kind, const std::vector<geom::Point>& points);
// The add-comment edit with the default comment look.
engine::EditOp comment_edit(std::uint64_t page, engine::NewComment::Geometry geometry,
                            std::string text, std::string author);

// True while a polygon, polyline or cloud is being placed click by click.
bool placing_vertex_shape(const CommentToolState& state);
// Backspace, Delete and Undo while a vertex shape is being placed: takes back its last vertex
// and ends the shape once none is left (at once when it had none). False, changing nothing,
// when no vertex shape is being placed.
bool remove_last_vertex(CommentToolState& state);

CommentFrame comment_tool_on_page(CommentKind kind, CommentToolState& state,
                                  const CommentPage& page, const CanvasInput& in,
                                  const CommentKeys& keys);

}  // namespace folionix::ui::canvas
