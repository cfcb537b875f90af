#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_tools.hpp"

// The tools of the page canvas that edit what the page holds: preparing and filling forms, text
// boxes and pictures added by the editor, paragraphs, the camera-image frame and Fill & Sign
// items. Run per drawn page from `run_page_tools`.
namespace folionix::ui::canvas {

// What the tools found on the page this frame, kept for the drawing after them.
struct EditingFrame {
    std::vector<ParagraphBox> paragraphs;
    std::optional<ParagraphOutcome> paragraph;
    std::vector<PageAddedItem> items;
    bool pointer_taken = false;
};

// Runs the editing tool of the frame; `comment_blocks` says a comment under the pointer owns it.
EditingFrame run_editing_tools(DocumentTab& tab, const PageToolContext& ctx,
                               const DrawnPage& drawn, const CanvasInput& in, bool comment_blocks,
                               std::optional<PointerShape>& cursor);

// Paints the feedback of the editing tools and of the form fields over the page image.
void draw_editing_tools(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                        const DrawnPage& drawn, const CanvasInput& in, const EditingFrame& frame);

// Whether the page drawn without what is open in place on it shows over the whole page: it is
// rendered, from the document as it is now, and belongs to the paragraph open in the paragraph
// editor on this page, or to the existing added item whose text box is open on it. The editors
// over it then cover nothing of their own.
bool editing_backdrop_shown(const DocumentTab& tab, std::uint64_t page, std::uint64_t revision,
                            std::optional<std::pair<std::uint64_t, std::uint64_t>> open_paragraph);

// That page, clipped to the page. The canvas paints it with the page's image, before the outline,
// the find hits and the selection, so those stay visible over it while the text is retyped.
void paint_editing_backdrop(ImDrawList* draw, const DocumentTab& tab, const PageToolContext& ctx,
                            const DrawnPage& drawn);

// While an added item is dragged with a content-editing tool, or was just dropped and the page
// is not yet drawn with it, and the page without it is rendered: that page, with the item's part
// of the page image at the dragged place, clipped to the page. The canvas paints it with the
// page's image, before the outline, the find hits and the selection, so those stay visible over it.
void paint_dragged_item(ImDrawList* draw, DocumentTab& tab, const PageToolContext& ctx,
                        const DrawnPage& drawn, const CanvasInput& in);

// Whether text of the page lies under the screen point, a paragraph, text whose font doesn't
// say its letters or text a placed form draws: for the edit-text tool the text comes before a
// picture or a form drawn over it, so that a click on it opens it or says why it can't.
bool text_under(DocumentTab& tab, const PageToolContext& ctx, const DrawnPage& drawn,
                     ScreenPoint point);

// The added items of a page at the context's revision, read once per revision.
const std::vector<PageAddedItem>& page_added_items(DocumentTab& tab, const PageToolContext& ctx,
                                                   std::uint64_t page);

}  // namespace folionix::ui::canvas
