/*
 * Turns one frame of pointer input on one page into selection changes and at most one queued move.
 * select_objects_on_page is the entry: it checks what blocks the selection, then continues or
 * finishes a running drag, then handles a new press, and last sets the hover cursor.
 * ObjectSelection carries the drag from frame to frame; start_drag fills it, and
 * object_selection_drawing reads it to paint the preview. On release, finish_rectangle rebuilds
 * the selection, while finish_move converts the screen movement to PDF units and lets translate
 * build the operation.
 */
#include "ui/canvas/tools/object_selection_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "i18n/lookup.hpp"
#include "settings/matching_rules.hpp"
#include "ui/canvas/tools/page_widgets.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float hit_margin = 2;
constexpr float corner_grip = 8;
constexpr float least_drag = 3;  // a move or rubber band this small does nothing

using ModeOf = ObjectSelection::DragMode;
using DragOf = ObjectSelection::DragKind;

// Shared edges count as touching, so a rubber band picks objects it merely reaches and need not
// enclose them.
bool rects_touch(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

ScreenPoint clamped_to(ScreenPoint p, const ScreenRect& r) {
    return {std::clamp(p.x, r.min.x, r.max.x), std::clamp(p.y, r.min.y, r.max.y)};
}

float screen_distance(ScreenPoint a, ScreenPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The page-to-screen mapping can swap which corner is left or top, so the corners are sorted again
// after it.
ScreenRect page_rect_on_screen(const DrawnPage& drawn, const geom::Rect& rect) {
    const ScreenPoint a = drawn.page_to_screen({rect.x0, rect.y0});
    const ScreenPoint b = drawn.page_to_screen({rect.x1, rect.y1});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// The screen rectangle holding every selected object, each shifted by `offset`; nothing for an
// empty selection.
ScreenRect selection_bounds(const ObjectSelection& s, const DrawnPage& drawn, ScreenPoint offset) {
    std::vector<std::array<double, 4>> rects;
    rects.reserve(s.objects.size());
    for (const SelectedObject& o : s.objects)
        rects.push_back({o.rect.x0, o.rect.y0, o.rect.x1, o.rect.y1});
    // The offset is added after the mapping because it is a screen distance, while the stored
    // rectangles are in PDF units.
    const settings::ScreenRect all = settings::selection_screen_bounds(
        rects, [&](settings::ScreenRect r) {
            const ScreenRect m = page_rect_on_screen(drawn, {r.left, r.top, r.right, r.bottom});
            return settings::ScreenRect{m.min.x + offset.x, m.min.y + offset.y, m.max.x + offset.x,
                                        m.max.y + offset.y};
        });
    return {{all.left, all.top}, {all.right, all.bottom}};
}

// The whole union counts, gaps included: with objects at x 10 to 20 and 40 to 50 on one row, a
// press at x 30 between them still grabs the selection.
bool in_selection_union(const ObjectSelection& s, const DrawnPage& drawn, ScreenPoint p) {
    return !s.objects.empty() && selection_bounds(s, drawn, {}).contains(p);
}

// The result points into `list` and is valid only as long as that vector lives unchanged.
const SelectedObject* find_object(const std::vector<SelectedObject>& list, ObjectKind kind,
                                  std::uint64_t index) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const SelectedObject& o) {
        return o.kind == kind && o.index == index;
    });
    return it == list.end() ? nullptr : &*it;
}

// Added items lie over paragraphs, paragraphs over content; later items over earlier ones.
const SelectedObject* hit_object(const std::vector<SelectedObject>& list, const DrawnPage& drawn,
                                 ScreenPoint p) {
    // Kind outranks both list position and closeness. A press 1 point outside an added item but
    // inside a paragraph takes the added item, since its margin already holds the point.
    for (ObjectKind kind :
         {ObjectKind::AddedItem, ObjectKind::Paragraph, ObjectKind::ContentObject})
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->kind == kind &&
                grown_by(object_screen_rect(drawn, *it), hit_margin).contains(p))
                return &*it;
    return nullptr;
}

// Both points start at the press, so the drawn offset is zero until the pointer moves.
void start_drag(ObjectSelection& s, DragOf kind, ModeOf mode, ScreenPoint at) {
    s.drag_kind = kind;
    s.drag_mode = mode;
    s.drag_start = at;
    s.last_point = at;
}

// Gives way to the singly selected content object while it is busy, or when the pointer is less
// than 8 points from one of its corners. Without a pointer, a list or a matching entry there is no
// corner to test, and nothing is blocked.
bool blocked_by_single_object(const ObjectSelectPage& page, const CanvasInput& in,
                              const std::vector<SelectedObject>* list) {
    if (!page.single.content_object)
        return false;
    if (page.single.content_object_busy)
        return true;
    if (!in.pointer || list == nullptr)
        return false;
    const SelectedObject* object =
        find_object(*list, ObjectKind::ContentObject, *page.single.content_object);
    if (object == nullptr)
        return false;
    const ScreenRect r = object_screen_rect(page.drawn, *object);
    for (ScreenPoint corner :
         {r.min, r.max, ScreenPoint{r.min.x, r.max.y}, ScreenPoint{r.max.x, r.min.y}})
        if (screen_distance(corner, *in.pointer) < corner_grip)
            return true;
    return false;
}

void finish_rectangle(ObjectSelection& s, const ObjectSelectPage& page, ScreenPoint release) {
    // A drag may begin or end beyond the page, so both ends are clamped before the band is
    // measured.
    const ScreenRect bounds = page.drawn.placement.screen;
    const ScreenPoint a = clamped_to(s.drag_start, bounds);
    const ScreenPoint b = clamped_to(release, bounds);
    const ScreenRect band{{std::min(a.x, b.x), std::min(a.y, b.y)},
                          {std::max(a.x, b.x), std::max(a.y, b.y)}};
    // Read before the mode goes back to Idle, which would lose the difference between replacing
    // and adding.
    const bool replace = s.drag_mode == ModeOf::Replace;
    s.drag_mode = ModeOf::Idle;
    std::vector<SelectedObject> next = replace ? std::vector<SelectedObject>{} : s.objects;
    // Both sides must exceed 3 points, so a band of 40 by 2 picks nothing. In Additive mode the
    // earlier objects then stay; in Replace mode the selection ends up empty.
    if (band.width() > least_drag && band.height() > least_drag) {
        const PageObjectList list = s.page_objects(page.index, page.list_objects);
        if (list) {
            for (const SelectedObject& o : *list) {
                const bool taken =
                    std::any_of(next.begin(), next.end(),
                                [&](const SelectedObject& n) { return n.same_object(o); });
                if (!taken && rects_touch(object_screen_rect(page.drawn, o), band))
                    next.push_back(o);
            }
        }
    }
    // The limit is tested on `next`, so a band that picks too many leaves `objects` as it was
    // before the release.
    if (next.size() > max_selected_objects) {
        s.message = std::string(i18n::tr("Select at most 1000 objects at a time."));
        return;
    }
    s.objects = std::move(next);
    // clear also drops the page, so the next modifier click starts a new selection and can take
    // over a single selected object.
    if (s.objects.empty())
        s.clear();
}

void finish_move(ObjectSelection& s, const ObjectSelectPage& page, const CanvasInput& in,
                 ScreenPoint release, std::optional<engine::EditOp>& pending,
                 ObjectSelectOutcome& out) {
    // Straight distance, not per axis: 2 right and 2 down is about 2.83 and still counts as a
    // click, while 3 right and 1 down is about 3.16 and counts as a move.
    const float moved = screen_distance(s.drag_start, release);
    if (moved <= least_drag && in.double_clicked) {
        s.clear();
        return;
    }
    s.drag_mode = ModeOf::Idle;
    out.cursor = PointerShape::Move;
    // One operation per gesture: a move never replaces one still waiting to be applied.
    if (moved <= least_drag || pending)
        return;
    // Both ends are converted and then subtracted, so the position of the page on the screen drops
    // out and only the movement remains.
    const ScreenPoint a = page.drawn.placement.screen_to_shown_page(s.drag_start);
    const ScreenPoint b = page.drawn.placement.screen_to_shown_page(release);
    const auto delta = page.view_delta_to_page
                           ? page.view_delta_to_page(page.index, {b.x - a.x, b.y - a.y})
                           : std::unexpected(std::string("no page"));
    // A non-finite delta is refused like an error, because translate would write it into the
    // operation and every remembered rectangle.
    if (!delta || !std::isfinite(delta->first) || !std::isfinite(delta->second)) {
        s.message = std::string(i18n::tr(
            "These objects could not be moved. Select them again and try a smaller move."));
        return;
    }
    pending = s.translate(page.index, delta->first, delta->second);
}

}  // namespace

ScreenRect object_screen_rect(const DrawnPage& drawn, const SelectedObject& object) {
    return page_rect_on_screen(drawn, object.rect);
}

bool in_frame_ring(const ScreenRect& rect, ScreenPoint p) {
    // The inner 2 points are excluded, so a press on the text or right at its edge does not start
    // a move of the open paragraph. For a right edge at x 100, x 105 is in the ring and x 101 is
    // not.
    return grown_by(rect, 8).contains(p) && !grown_by(rect, 2).contains(p);
}

ObjectSelectionDrawing object_selection_drawing(const ObjectSelection& s, const DrawnPage& drawn,
                                                std::uint64_t page) {
    ObjectSelectionDrawing out;
    // A selection without a page equals no page number, not even 0, so nothing is drawn for it.
    if (s.page != page)
        return out;
    const bool moving = s.drag_mode != ModeOf::Idle && s.drag_kind == DragOf::Move;
    // Only a move shifts the objects. A rubber band uses the same two points, but the selected
    // objects must stay in place under it.
    const ScreenPoint offset =
        moving ? ScreenPoint{s.last_point.x - s.drag_start.x, s.last_point.y - s.drag_start.y}
               : ScreenPoint{};
    for (const SelectedObject& o : s.objects) {
        const ScreenRect r = object_screen_rect(drawn, o);
        out.objects.push_back(
            {{r.min.x + offset.x, r.min.y + offset.y}, {r.max.x + offset.x, r.max.y + offset.y}});
    }
    if (out.objects.size() > 1)
        out.group = grown_by(selection_bounds(s, drawn, offset), 4);
    if (s.drag_mode != ModeOf::Idle && s.drag_kind == DragOf::Rectangle) {
        const ScreenRect& bounds = drawn.placement.screen;
        const ScreenPoint a = clamped_to(s.drag_start, bounds);
        const ScreenPoint b = clamped_to(s.last_point, bounds);
        out.band = ScreenRect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                              {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
    return out;
}

ObjectSelectOutcome select_objects_on_page(ObjectSelection& s, const ObjectSelectPage& page,
                                           const CanvasInput& in,
                                           std::optional<engine::EditOp>& pending) {
    ObjectSelectOutcome out;
    const ScreenRect& bounds = page.drawn.placement.screen;
    // The pointer must be on the page and in its visible part, so a press over a portion scrolled
    // out of view is not taken.
    const bool pointer_here =
        in.pointer && bounds.contains(*in.pointer) && page.visible.contains(*in.pointer);
    // An open paragraph without changes does not count as editing, which lets it join a selection
    // or be dragged by its frame.
    const bool text_edit_open =
        page.single.text_box_open || (page.single.open_paragraph && page.single.paragraph_changed);

    if (s.skip)
        return out;
    if (text_edit_open) {
        // Only a modifier press is reported and recorded as blocked; a plain press passes without
        // a message.
        if (in.primary_pressed && pointer_here && click_extends_selection(in)) {
            s.message = std::string(i18n::tr(
                "Finish or discard the text being edited before selecting several objects."));
            s.blocked_press = true;
            s.blocked_page = page.index;
            s.blocked_this_frame = true;
        }
        return out;
    }
    // When the list fails, a null pointer goes in: the corner test is skipped, but a busy object
    // still blocks.
    if (page.single.content_object) {
        const PageObjectList list = s.page_objects(page.index, page.list_objects);
        if (blocked_by_single_object(page, in, list ? &*list : nullptr))
            return out;
    }

    // Comes before the press handling and does not ask for pointer_here, so a drag goes on when
    // the pointer leaves the page. Only the page that owns the drag advances it.
    if (s.drag_mode != ModeOf::Idle && s.page == page.index) {
        if (in.any_button_down) {
            if (in.pointer)
                s.last_point = *in.pointer;
            out.cursor = s.drag_kind == DragOf::Move ? PointerShape::Move : PointerShape::Crosshair;
            return out;
        }
        // If the pointer is gone at the release, the last point seen ends the drag.
        const ScreenPoint release = in.pointer.value_or(s.last_point);
        if (s.drag_kind == DragOf::Rectangle) {
            finish_rectangle(s, page, release);
            out.cursor = PointerShape::Crosshair;
        } else {
            finish_move(s, page, in, release, pending, out);
        }
        return out;
    }

    if (in.primary_pressed && pointer_here) {
        const ScreenPoint p = *in.pointer;
        const PageObjectList list = s.page_objects(page.index, page.list_objects);
        const bool additive = click_extends_selection(in);
        // Nothing can be hit without a list, so the selection stays as it is. Only a modifier
        // press gets the message, since only it asked for several objects.
        if (!list) {
            if (additive)
                s.message = std::string(
                    i18n::tr("This page contains objects that cannot be selected together."));
            return out;
        }
        const SelectedObject* hit = hit_object(*list, page.drawn, p);
        if (additive) {
            // A selection belongs to one page, so the one on another page is dropped first. The
            // object selected singly here then becomes the first member: with added item 2
            // selected, a modifier click on paragraph 5 gives both.
            if (s.page != page.index) {
                s.clear();
                s.page = page.index;
                const SelectedObject* seed = nullptr;
                if (page.single.added_item)
                    seed = find_object(*list, ObjectKind::AddedItem, *page.single.added_item);
                else if (page.single.content_object)
                    seed =
                        find_object(*list, ObjectKind::ContentObject, *page.single.content_object);
                else if (page.single.open_paragraph)
                    seed = find_object(*list, ObjectKind::Paragraph, *page.single.open_paragraph);
                if (seed != nullptr)
                    s.objects.push_back(*seed);
            }
            if (hit != nullptr) {
                // A modifier click toggles. An object already in the selection is removed, which
                // includes the one just taken over above, and removing the last one clears the
                // page too.
                const auto selected =
                    std::find_if(s.objects.begin(), s.objects.end(),
                                 [&](const SelectedObject& o) { return o.same_object(*hit); });
                if (selected != s.objects.end()) {
                    s.objects.erase(selected);
                    if (s.objects.empty())
                        s.clear();
                } else if (s.objects.size() >= max_selected_objects) {
                    s.message = std::string(i18n::tr("Select at most 1000 objects at a time."));
                } else {
                    s.objects.push_back(*hit);
                }
            } else {
                start_drag(s, DragOf::Rectangle, ModeOf::Additive, p);
            }
            out.end_single_selections = true;
            out.make_current_page = page.index;
            return out;
        }
        // Tested before the selection is cleared below, so a press on any member or between them
        // drags them all. A double click is let through and ends the multi-selection.
        if (s.page == page.index && !in.double_clicked && in_selection_union(s, page.drawn, p)) {
            start_drag(s, DragOf::Move, ModeOf::Replace, p);
            return out;
        }
        if (page.single.open_paragraph) {
            const SelectedObject* paragraph =
                find_object(*list, ObjectKind::Paragraph, *page.single.open_paragraph);
            // The ring around the open paragraph makes that paragraph the only selected object and
            // starts moving it in the same press.
            if (paragraph != nullptr &&
                in_frame_ring(object_screen_rect(page.drawn, *paragraph), p)) {
                const SelectedObject chosen = *paragraph;
                s.clear();
                s.page = page.index;
                s.objects.push_back(chosen);
                start_drag(s, DragOf::Move, ModeOf::Replace, p);
                out.end_single_selections = true;
                out.make_current_page = page.index;
                return out;
            }
        }
        // A plain press outside the selection ends it. On a hit the outcome stays empty, so single
        // selections are not ended from here.
        s.clear();
        if (hit == nullptr) {
            // clear has just reset the page. It must be set again even with no objects, or the
            // next frame would not recognise the drag as belonging to this page.
            s.page = page.index;
            start_drag(s, DragOf::Rectangle, ModeOf::Replace, p);
            out.end_single_selections = true;
            out.make_current_page = page.index;
        }
        return out;
    }

    if (!in.primary_pressed && s.page == page.index && in.pointer &&
        in_selection_union(s, page.drawn, *in.pointer))
        out.cursor = PointerShape::Move;
    return out;
}

}  // namespace folionix::ui::canvas
