/*
 * Runs the paragraph tool for one page and one frame: it turns pointer input into hover marks, a
 * drag preview, an edit, or a request to open a paragraph. ParagraphToolState carries the drag and
 * the open paragraph from frame to frame, while ParagraphOutcome is built afresh on each call. A
 * running drag on the page is handled first, then the start of a new one, and only then hovering
 * and clicks. Screen boxes serve for hit testing and preview; a finished drag is converted to page
 * units before it becomes an edit.
 */
#include "ui/canvas/tools/paragraph_boxes.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/session/paragraph_source.hpp"
#include "i18n/lookup.hpp"
#include "ui/content/box_geometry.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float least_paragraph_width = 12;

// Side grips change a paragraph's width, and on a page turned by 90 or 270 that width doesn't run
// across the screen. The page number must be a valid index into the document's pages.
bool grips_allowed(const DrawnPage& drawn) {
    const std::uint16_t r = drawn.document.pages[drawn.page].rotation;
    return r == 0 || r == 180;
}

std::optional<engine::EditOp> drag_edit(const DrawnPage& drawn, const ParagraphBox& paragraph,
                                        const ScreenRect& before, const ScreenRect& after,
                                        ParagraphGrip grip) {
    // A drag that ends where it began queues nothing.
    if (before == after) return std::nullopt;
    const geom::Rect a = drawn.screen_to_page_rect(before);
    const geom::Rect b = drawn.screen_to_page_rect(after);
    if (grip == ParagraphGrip::Body) {
        const double dx = b.x0 - a.x0;
        const double dy = b.y0 - a.y0;
        if (dx == 0 && dy == 0) return std::nullopt;
        return engine::EditOp{engine::EditOp::MoveObjects{
            {{paragraph.index, 1}}, drawn.page, dx, dy}};
    }
    // Only differences between the two boxes are used, so the margin by which the screen box was
    // grown cancels out. Moving the left side 10 units right gives a left change of 10 and a width
    // change of -10: a paragraph 200 wide becomes 190 and its right edge stays.
    const double left_change = b.x0 - a.x0;
    const double width_change = (b.x1 - b.x0) - (a.x1 - a.x0);
    if (left_change == 0 && width_change == 0) return std::nullopt;
    engine::EditOp::EditParagraph edit;
    edit.page = drawn.page;
    edit.block = paragraph.index;
    edit.text = paragraph.text;
    edit.edit.move = engine::Point{left_change, 0};
    edit.edit.width = (paragraph.rect.x1 - paragraph.rect.x0) + width_change;
    return engine::EditOp{std::move(edit)};
}

}  // namespace

std::optional<std::pair<std::size_t, ParagraphGrip>> paragraph_at(
    std::span<const ParagraphBox> boxes, ScreenPoint at, bool grips) {
    // Copied in the same order, so the index of a hit is also an index into `boxes`.
    std::vector<content::ScreenBox> screen;
    screen.reserve(boxes.size());
    for (const ParagraphBox& b : boxes)
        screen.push_back({b.box.min.x, b.box.min.y, b.box.max.x, b.box.max.y});
    const auto hit = content::hit_test_boxes(screen, at.x, at.y, grips);
    if (!hit) return std::nullopt;
    // The box hit and the grip count their parts the same way.
    static_assert(static_cast<int>(ParagraphGrip::Left) == static_cast<int>(content::BoxHit::LeftEdge));
    static_assert(static_cast<int>(ParagraphGrip::Right) == static_cast<int>(content::BoxHit::RightEdge));
    return std::pair{hit->first, static_cast<ParagraphGrip>(hit->second)};
}

ScreenRect dragged_paragraph_box(const ScreenRect& box, ParagraphGrip grip, ScreenPoint d) {
    ScreenRect r = box;
    switch (grip) {
    case ParagraphGrip::Body:
        r = {{box.min.x + d.x, box.min.y + d.y}, {box.max.x + d.x, box.max.y + d.y}};
        break;
    case ParagraphGrip::Left:
        // The opposite side limits the move: a box from 100 to 200 with its left side dragged by
        // 95 stops at 188, not 195. Vertical movement is ignored for both sides.
        r.min.x = std::min(box.min.x + d.x, box.max.x - least_paragraph_width);
        break;
    case ParagraphGrip::Right:
        r.max.x = std::max(box.max.x + d.x, box.min.x + least_paragraph_width);
        break;
    case ParagraphGrip::None: break;
    }
    return r;
}

float paragraph_grip_height(float box_height) {
    return std::clamp(box_height / 2, 14.0f, 28.0f);
}

ParagraphOutcome paragraph_tool_on_page(ParagraphToolState& state, const ParagraphPage& page,
                                        const CanvasInput& in) {
    ParagraphOutcome out;
    const DrawnPage& drawn = page.drawn;
    const bool grips = grips_allowed(drawn);
    const bool open_here = state.open && state.open->first == drawn.page;

    if (state.drag && state.drag->page == drawn.page) {
        // A copy, as the state's drag is reset below while its grip is still needed.
        const ParagraphDrag drag = *state.drag;
        // Looked up by paragraph number, not by position in the list, and the preview starts from
        // the box as it lies this frame.
        const auto found = std::ranges::find(page.paragraphs, drag.paragraph, &ParagraphBox::index);
        // An edit made meanwhile (or a paragraph gone) abandons the drag.
        if (drag.revision != page.revision || found == page.paragraphs.end()) {
            state.drag.reset();
            return out;
        }
        out.pointer_taken = true;
        // Without a pointer the offset is zero, so a drag that ends that way makes no edit.
        const ScreenPoint at = in.pointer.value_or(drag.press);
        const ScreenRect moved =
            dragged_paragraph_box(found->box, drag.grip, {at.x - drag.press.x, at.y - drag.press.y});
        // Having no button down also ends the drag, even when no stop was reported.
        if (!in.drag_stopped && in.any_button_down) {
            out.dragged = moved;
            out.grips = drag.grip != ParagraphGrip::Body;
            out.cursor = drag.grip == ParagraphGrip::Body ? PointerShape::Move
                                                          : PointerShape::ResizeHorizontal;
            return out;
        }
        // Cleared before the edit is returned, so one drag yields at most one edit.
        state.drag.reset();
        out.edit = drag_edit(drawn, *found, found->box, moved, drag.grip);
        return out;
    }
    // Comes after the drag branch, which must be able to finish without a pointer.
    if (!in.pointer) return out;
    // A drag starts where the button went down, which the pointer may have left already.
    if (in.drag_started && !open_here) {
        const ScreenPoint press = in.press_origin.value_or(*in.pointer);
        const auto pressed = drawn.placement.screen.contains(press)
                                 ? paragraph_at(page.paragraphs, press, grips)
                                 : std::nullopt;
        if (pressed) {
            // The revision is stored so that later frames can tell whether the page has changed
            // under the drag.
            state.drag = ParagraphDrag{drawn.page, page.paragraphs[pressed->first].index,
                                       page.revision, press, pressed->second};
            out.pointer_taken = true;
        }
        // The frame that starts a drag ends here even if no paragraph was hit, so it neither
        // hovers nor opens anything.
        return out;
    }
    if (!drawn.placement.screen.contains(*in.pointer)) return out;
    // While a paragraph of this page is open the grips are off, which leaves the others to be
    // clicked open but not resized.
    const auto hit = paragraph_at(page.paragraphs, *in.pointer, grips && !open_here);
    if (!hit) {
        // Text is there but can't be opened: the text cursor says so, and a click says why.
        const auto under_pointer = [&](const ScreenRect& r) { return r.contains(*in.pointer); };
        const bool on_unreadable = std::ranges::any_of(page.unreadable, under_pointer);
        // Letters drawn as outlines look like text but are pictures of it: only text
        // recognition can turn them into text that edits.
        const bool on_shapes = !on_unreadable && std::ranges::any_of(page.shapes, under_pointer);
        const bool in_form = !on_unreadable && !on_shapes &&
                             std::ranges::any_of(page.in_forms, under_pointer);
        if (!on_unreadable && !on_shapes && !in_form) return out;
        out.cursor = PointerShape::Text;
        if (in.any_click()) {
            // Where areas overlap, unreadable text comes before shapes and shapes before form
            // text; the flags exclude one another, so the last branch is the unreadable case.
            state.refusal = on_shapes ? std::string(i18n::tr(shape_text_refusal))
                            : in_form ? std::string(i18n::tr(form_text_refusal))
                                      : engine::unreadable_font_refusal([](std::string_view english) {
                                            return i18n::tr(english);
                                        });
            if (on_shapes) state.recognition_offer = drawn.page;
            out.pointer_taken = true;
        }
        return out;
    }
    const ParagraphBox& paragraph = page.paragraphs[hit->first];
    // The open paragraph gets no outline here, and a click on it is not taken.
    const bool is_open = open_here && state.open->second == paragraph.index;
    if (!is_open) {
        out.hovered = hit->first;
        out.grips = grips && !open_here;
    }
    out.cursor = open_here                             ? PointerShape::Text
                 : hit->second == ParagraphGrip::Body ? PointerShape::Move
                                                       : PointerShape::ResizeHorizontal;
    // With another paragraph open on this page, the click replaces it in `open`.
    if (in.any_click() && !is_open) {
        // The overlay commits a changed paragraph before it opens the next one.
        state.open = std::pair{static_cast<std::uint64_t>(drawn.page), paragraph.index};
        state.opened_at = *in.pointer;
        out.pointer_taken = true;
    }
    return out;
}

}  // namespace folionix::ui::canvas
