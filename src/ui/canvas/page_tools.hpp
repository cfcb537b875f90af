#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annot/comment_list.hpp"
#include "annot/links/link_info.hpp"
#include "forms/field.hpp"
#include "settings/comment_settings.hpp"
#include "settings/custom_stamp.hpp"
#include "settings/quick_tool.hpp"
#include "settings/redact_prefs.hpp"
#include "ui/canvas/overlays/image_canvas.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/field_editor.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/page_store.hpp"
#include "ui/canvas/revision_comments.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/measure_session.hpp"
#include "ui/canvas/tools/object_selection.hpp"
#include "ui/canvas/tools/object_selection_rules.hpp"
#include "ui/canvas/tools/signature_badges.hpp"
#include "ui/canvas/tools/signature_drag_step.hpp"

// The tools of the page canvas on one drawn page: each gesture core runs for its own tool, in
// a fixed order, leaves at most one edit in the tab's pending slot and asks for a cursor; then
// the feedback of the tools and of the comments and links under the pointer is painted.
namespace folionix::ui::canvas {

// What the document holds that the tools read, for one revision. Comments and links are read
// a page at a time as pages are drawn: after an edit of a large document only the pages on
// screen are read again.
struct PageAnnotations {
    std::uint64_t revision = 0;
    PageComments comments;
    PageLinks links;
    std::vector<std::string> page_labels;  // shown label or number of each page
    // Every comment of the document in page order, read when first asked for, once per
    // revision; none without it.
    std::shared_ptr<RevisionComments> every_comment;

    // The list, waiting for it to be read.
    const std::vector<annot::Comment>& all_comments() const {
        static const std::vector<annot::Comment> none;
        return every_comment ? *every_comment->wait() : none;
    }
    // The list without waiting for a large document: null while it is read on a thread of its
    // own, after which `done` runs on that thread.
    RevisionComments::List all_comments_soon(const std::function<void()>& done) const {
        return every_comment ? every_comment->soon(done)
                             : std::make_shared<const std::vector<annot::Comment>>();
    }
};

// A clicked link, for the document view to follow after the frame.
struct LinkAction {
    annot::LinkTarget target;
    bool operator==(const LinkAction&) const = default;
};

struct PageToolContext {
    settings::QuickTool tool;
    bool hand = false;
    bool may_comment = false;
    bool may_modify = false;
    bool may_crop = false;
    std::string author;
    // The saved looks of the comment tools; new drawn comments take their tool's.
    const std::vector<settings::CommentStyle>* comment_styles = nullptr;
    // What the redaction tool's marks look like and say.
    const settings::RedactPrefs* redact_prefs = nullptr;
    std::string byline;
    const settings::CustomStamp* custom_stamp = nullptr;
    std::uint8_t units = 0;
    MeasureDocument measure;
    ListPageObjects list_objects;
    ViewDeltaToPage view_delta;
    ListPageImages list_images;  // the image overlay's drawings of a page
    // The topmost picture of a page under a page point: its index among the page's drawings.
    std::function<std::optional<std::size_t>(std::uint64_t page, geom::Point at)> object_at;
    ImageOverlayKeys image_keys;
    const PageAnnotations* annotations = nullptr;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected_comment;  // page, index
    bool comments_hidden = false;
    bool hide_empty_highlight_hover = false;
    CommentKeys comment_keys;
    MeasureKeys measure_keys;

    // Forms, added items, paragraphs and Fill & Sign.
    const folionix::forms::FieldList* fields = nullptr;
    bool may_fill = false;
    std::uint64_t revision = 0;
    std::function<std::vector<PageAddedItem>(std::uint64_t page)> list_added_items;
    // The page's drawn text whose font doesn't say which letters it shows (PDF units).
    std::function<std::vector<geom::Rect>(std::uint64_t page)> list_unreadable_text;
    // The page's lines whose letters are drawn as filled shapes, not as text (PDF units).
    std::function<std::vector<geom::Rect>(std::uint64_t page)> list_shape_text;
    // The page's text drawn inside Form XObjects (PDF units).
    std::function<std::vector<geom::Rect>(std::uint64_t page)> list_form_text;
    engine::AddedItemSpec text_style;  // of the Add text tool
    double fill_text_size = 10;
    const std::optional<settings::SavedSignature>* signature = nullptr;
    const std::optional<settings::SavedSignature>* initials = nullptr;
    std::string date_text;
    bool highlight_fields = false;
    // The open paragraph holds a change of text or format not yet sent, as the document view
    // finds it each frame.
    bool paragraph_changed = false;
    // The paragraph open in the paragraph editor: its page and its number on the page.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> open_paragraph;
    // The tab's inline field editor; null or empty while no field is edited.
    const std::optional<FieldEditorText>* editing_field = nullptr;

    // Signed signature fields, badged on their pages.
    std::vector<PlacedSignature> signatures;
    // Paints a named icon of the built-in set into a square, tinted; none: no icons.
    std::function<void(ImDrawList*, const ScreenRect&, std::string_view, Rgba)> paint_icon;
    // The drag preview of signature stamps; without a stamp reader no preview is made.
    SignaturePreviewServices signature_preview;
};

// What the tools leave for the document view besides the tab's records.
struct PageToolsOutput {
    std::optional<std::string> hover_text;
    std::optional<LinkAction> link_action;
    // A comment picked with the select tool (page, index), or a click that picked none.
    std::optional<std::optional<std::pair<std::uint64_t, std::uint64_t>>> comment_selection;
    bool pointer_taken = false;  // a tool used the pointer on this page this frame
    bool repaint = false;        // something fades: draw the next frame without waiting for input
    // A result is awaited: draw another frame this many seconds later, without input.
    std::optional<double> repaint_after;
};

// Whether dragging over text selects it with this tool: the select and column tools, and the
// markup comment tools, which turn the selection into a comment.
bool tool_uses_text_selection(const settings::QuickTool& tool, bool hand);

// Queues a move of the selected objects unless an edit waits unapplied: a move never takes the
// slot from another edit (every other edit replaces the waiting one, `replace_queued_edit`).
bool queue_edit(DocumentTab& tab, engine::EditOp op);

// While a signature stamp is moved or resized, or its move waits to be drawn: the page from the
// preview's own rendering with the signature at its dragged rectangle. The canvas paints it with
// the page, before the find hits and the selection, so those stay visible over it.
void paint_signature_drag_preview(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                                  const DrawnPage& drawn, const ScreenRect& visible,
                                  const CanvasInput& in);

// Runs the tools on one drawn page and paints their feedback into `draw` (null: no painting).
void run_page_tools(DocumentTab& tab, const PageToolContext& context, const DrawnPage& drawn,
                    const ScreenRect& visible, const CanvasInput& in, ImDrawList* draw,
                    PageToolsOutput& out);

// After a text drag with a markup tool (Highlight, Underline, Strikethrough, Squiggly): the
// selection on this page becomes one markup comment and the selection is dropped.
void markup_from_selection(DocumentTab& tab, const PageToolContext& context, const DrawnPage& drawn,
                           const CanvasInput& in);

// The hover text of a link's target: "Go to page {p}", the web address, or the description.
std::string link_hover_text(const annot::LinkTarget& target,
                            const std::vector<std::string>& page_labels);

// The tooltip of a comment: its author (or subtype), then its text on a second line.
std::optional<std::string> comment_hover_text(const annot::Comment& comment,
                                              bool hide_empty_highlight);

}  // namespace folionix::ui::canvas
