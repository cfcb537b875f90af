#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/bars/camera_job.hpp"
#include "ui/bars/camera_tool.hpp"
#include "ui/canvas/comment_hits.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/canvas/tools/measure_session.hpp"
#include "ui/canvas/overlays/image_canvas.hpp"
#include "ui/canvas/tools/camera_frame.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/fill_sign_placement.hpp"
#include "ui/canvas/tools/form_editor.hpp"
#include "ui/canvas/tools/form_filling.hpp"
#include "ui/canvas/tools/paragraph_boxes.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"
#include "ui/canvas/tools/link_tool.hpp"
#include "ui/canvas/tools/object_selection.hpp"
#include "ui/canvas/tools/page_marks.hpp"
#include "ui/canvas/tools/rectangle_tools.hpp"
#include "ui/canvas/tools/signature_drag_preview.hpp"

// What the page canvas's tools keep in a tab between frames, and the requests they leave for
// the document view to act on after the frame.
namespace folionix::ui::canvas {

class TabRenderer;

// The page object a plain click of the select tool picked, shown boxed until the document
// changes, a drag starts or a click finds nothing.
struct InspectedObject {
    geom::Rect rect;  // PDF units
    std::uint64_t page = 0;
    std::uint64_t index = 0;  // among the page's drawings (its pictures and artwork)
    std::uint64_t revision = 0;
};

// A request of a rectangle tool that is not an edit: zoom to a rectangle, take a snapshot, place
// a signature box, mark an area or open the crop dialog.
using RectangleRequest = std::variant<std::monostate, MarqueeRequest, SignatureRectRequest,
                                      AreaMarkRequest, CropDialogRequest>;

struct CanvasTools {
    ObjectSelection objects;
    CommentToolState comments;
    std::optional<RectangleDrag> rectangle_drag;
    ui::measure::MeasureTool measure;  // one per tab, made with the tab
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

    // Form preparation and filling.
    FormEditState form;
    std::optional<FillNotice> field_notice;
    // Redaction marks over the text a drag selected: the page view queues them with its other
    // requests, after the link dialogs, so a later request of the frame still has the last word.
    std::optional<engine::EditOp> text_marks;
    std::optional<std::string> signature_field_request;
    bool open_field_properties = false;
    bool field_added = false;
    // Added text boxes and pictures, paragraphs, the camera frame and Fill & Sign items.
    TextBoxToolState text_boxes;
    ParagraphToolState paragraphs;
    // Images selected, moved, resized and cropped in place with "Edit text & images".
    ImageCanvasState images;
    CameraFrame camera;
    std::optional<ui::camera::CameraTool> camera_tool;  // after the first enhancement
    std::optional<ui::camera::EnhanceJob> camera_job;   // an enhancement being worked out
    std::optional<InspectedObject> inspected;
    bool create_signature = false;
    bool create_initials = false;
    // The page a saved signature or initials was last placed on.
    std::optional<std::uint64_t> last_signed_page;
    // The added items of each page read at `items_revision`.
    std::map<std::uint64_t, std::vector<PageAddedItem>> added_items;
    std::uint64_t items_revision = 0;
    // The unreadable text of each page read at `unreadable_revision`, for the edit-text tool.
    std::map<std::uint64_t, std::vector<geom::Rect>> unreadable_text;
    // The lines of each page drawn as shapes, read at the same revision.
    std::map<std::uint64_t, std::vector<geom::Rect>> shape_text;
    // The text each page draws inside Form XObjects, read at the same revision.
    std::map<std::uint64_t, std::vector<geom::Rect>> form_text;
    std::uint64_t unreadable_revision = 0;
    // Marks of a file comparison and the flash of a place on a page.
    std::vector<DifferenceMark> difference_marks;
    PageFlash flash;
    // The selected comment being moved or resized, and the preview of a signature stamp.
    std::optional<CommentDrag> comment_drag;
    SignatureDragPreview signature_preview;
    // The preview's renderer of the document without the stamp `signature_preview_made_for`
    // names; made once per selection and revision while a stamp is selected (also when making it
    // failed, so a failure is not retried every frame), dropped after.
    std::shared_ptr<TabRenderer> signature_preview_renderer;
    std::optional<PreviewKey> signature_preview_made_for;
    // The page without the paragraph or text box being typed into, drawn under the editor, and
    // the page without the added item being dragged.
    EditorBackground text_background;
    EditorBackground move_background;
};

}  // namespace folionix::ui::canvas
