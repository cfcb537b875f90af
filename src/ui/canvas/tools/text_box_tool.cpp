/*
 * Lets the user pick, move and resize the text boxes and pictures added to a page, and opens,
 * restyles and finishes the box being typed in. The functions share one TextBoxToolState, which
 * holds the selection, the running drag, the open box and the current text look. On a page,
 * added_item_drag sees the input first, and what it declines goes on to the cursor and click
 * handling. Items are not changed here: results leave as an EditOp for the caller to apply. An
 * open box is turned into its edit before another one opens, and it stays open when its text is
 * refused.
 */
#include "ui/canvas/tools/text_box_tool.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "base/white_space.hpp"
#include "engine/commands/text_box_refusal.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/tools/page_widgets.hpp"
#include "ui/content/added_items.hpp"

namespace folionix::ui::canvas {

namespace {

// In screen pixels, as item_corner_at measures between screen points, so the grip doesn't grow or
// shrink with the zoom.
constexpr float item_grip_radius = 6;
constexpr double new_box_width = 200;
constexpr double least_box_width = 1;
// A factor of the picture's size when the drag began. It keeps a corner pulled past the opposite
// one from shrinking the picture to nothing or turning it over.
constexpr double least_picture_scale = 0.05;

bool is_picture(const edit::AddedItem& item) {
    return std::holds_alternative<edit::AddedPicture>(item);
}

// Looks for the item's own number, not its place in the span. The result points into `items`, and
// is null when a selection or drag has outlived its item.
const PageAddedItem* find_item(std::span<const PageAddedItem> items, std::uint64_t index) {
    for (const PageAddedItem& i : items) {
        if (i.index == index) return &i;
    }
    return nullptr;
}

// Trailing white space (Unicode's White_Space) is never stored; leading white space is the
// user's indentation and stays.
std::string without_trailing_space(const std::string& text) {
    // Both ends are trimmed, then the offset of the kept part puts the indentation back: two
    // spaces, "ab" and one space give offset 2 and length 2, so the first 4 bytes stay. This needs
    // `kept` to be a view into `text`.
    const std::string_view kept = base::trim_white_space(text);
    // Text of white space alone counts as empty, which text_box_edit takes as no new box or as a
    // deletion.
    if (kept.empty()) return {};
    return text.substr(0, static_cast<std::size_t>(kept.data() - text.data()) + kept.size());
}

// Font programs compare by their bytes: the same file read twice is the same font.
bool same_font(const engine::SharedBytes& a, const engine::SharedBytes& b) {
    // Also true when neither side has a font; a font against none falls through to false.
    if (a == b) return true;
    return a && b && *a == *b;
}

engine::AddedItemSpec spec_of(const edit::AddedText& t) {
    engine::AddedItemSpec spec;
    spec.text = t.text;
    spec.font = t.font;
    spec.rect = {t.x0, t.y0, t.x1, t.y1};
    spec.size = t.size;
    spec.colour = {t.r, t.g, t.b};
    spec.alignment = t.align;
    spec.bold = t.bold != 0;
    spec.italic = t.italic != 0;
    spec.family = t.family;
    return spec;
}

// The selected item when it is a text box on its page.
const edit::AddedText* selected_text(const TextBoxToolState& state,
                                     std::span<const PageAddedItem> items) {
    if (!state.selected) return nullptr;
    // The number alone is compared, so `items` must be those of the selection's page: another page
    // can have an item with the same number.
    for (const PageAddedItem& entry : items)
        if (entry.index == state.selected->second) return std::get_if<edit::AddedText>(&entry.item);
    return nullptr;
}

// The item with a new display-space rectangle.
engine::EditOp::EditAddedItem with_rect(std::uint64_t page, const PageAddedItem& item,
                                        const std::array<double, 4>& r) {
    engine::EditOp::EditAddedItem edit;
    edit.page = page;
    edit.item = item.index;
    // The item is rebuilt with its new rectangle first and the change read from that, so the edit
    // carries the item's other values along unchanged.
    const edit::AddedItem moved = edit::with_rect(item.item, r);
    if (const auto* text = std::get_if<edit::AddedText>(&moved))
        edit.change = spec_of(*text);
    else
        edit.change = picture_geometry(std::get<edit::AddedPicture>(moved));
    return edit;
}

// The item under the point: the last listed first, each grown by 2 pixels.
const PageAddedItem* item_under(const DrawnPage& drawn, std::span<const PageAddedItem> items,
                                ScreenPoint at) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (grown_by(display_rect_to_screen(drawn, item_rect(it->item)), 2).contains(at)) return &*it;
    }
    return nullptr;
}

void open_box(TextBoxToolState& state, TextBoxEdit box) {
    // The rectangle as opened is kept so that text_box_edit can tell whether the box was moved or
    // resized. Whatever box the state held is replaced, so callers finish that one first.
    box.opening_rect = box.rect;
    box.initial_text = box.text;
    box.active = true;
    box.focus = true;
    state.box = std::move(box);
}

// Takes the open box out and leaves its edit in `edit`; false when the box must stay open. The
// box is compared with the items of its own page, which need not be the clicked one.
bool finish_box(TextBoxToolState& state, const TextBoxPage& page,
                std::optional<engine::EditOp>& edit) {
    if (!state.box) return true;
    std::span<const PageAddedItem> items = page.items;
    if (state.box->page != page.drawn.page) {
        items = page.items_on ? page.items_on(state.box->page) : std::span<const PageAddedItem>{};
    }
    // The page is read above because this call may empty state.box.
    FinishedBox finished = take_text_box_edit(state, items);
    // An edit already in `edit` is left alone when the box yields none.
    if (finished.edit) edit = std::move(finished.edit);
    return !finished.kept_open;
}

// The text box an edit writes, none for a deletion or a picture.
const engine::AddedItemSpec* written_box(const engine::EditOp& edit) {
    if (const auto* add = std::get_if<engine::EditOp::AddTextBox>(&edit.data)) return &add->item;
    if (const auto* change = std::get_if<engine::EditOp::EditAddedItem>(&edit.data))
        return std::get_if<engine::AddedItemSpec>(&change->change);
    return nullptr;
}

// The rectangle is left out: a refused box that has merely been moved is still the same box.
bool same_box(const engine::AddedItemSpec& a, const engine::AddedItemSpec& b) {
    return a.text == b.text && same_text_look(a, b);
}

}  // namespace

std::array<double, 4> item_rect(const edit::AddedItem& item) {
    return std::visit([](const auto& i) { return std::array<double, 4>{i.x0, i.y0, i.x1, i.y1}; },
                      item);
}

ScreenRect display_rect_to_screen(const DrawnPage& drawn, const std::array<double, 4>& r) {
    const PagePlacement& p = drawn.placement;
    return content::item_screen_rect(
        {p.screen.min, p.screen.max, p.shown_width, p.shown_height, p.view_rotation},
        drawn.document.pages, drawn.page, r);
}

std::array<double, 4> screen_rect_to_display(const DrawnPage& drawn, const ScreenRect& rect) {
    const PagePlacement& p = drawn.placement;
    const ScreenPoint a = p.screen_to_shown_page(rect.min);
    const ScreenPoint b = p.screen_to_shown_page(rect.max);
    const double h = p.shown_height;
    // Displayed rectangles count y up from the page's bottom while the screen counts down, so the
    // edges trade places: on a page 800 high, 100 to 150 from the top becomes 650 to 700. The
    // minimum and maximum also cover a turned view, where the corners can swap.
    return {std::min(a.x, b.x), h - std::max(a.y, b.y), std::max(a.x, b.x), h - std::min(a.y, b.y)};
}

std::optional<std::pair<std::uint8_t, std::uint8_t>> item_corner_at(const ScreenRect& r,
                                                                     ScreenPoint at) {
    // The pair tells which edges the grip moves, left first and then top, with 1 for yes: {0, 1}
    // is the top right corner. Where the grips of a tiny item overlap, the earliest in this list
    // wins.
    const std::array<std::pair<ScreenPoint, std::pair<std::uint8_t, std::uint8_t>>, 4> corners{{
        {r.min, {1, 1}}, {{r.max.x, r.min.y}, {0, 1}}, {{r.min.x, r.max.y}, {1, 0}}, {r.max, {0, 0}}}};
    for (const auto& [p, sides] : corners) {
        // A point 4 across and 4 down from the corner is about 5.7 away and hits; 5 and 5 is about
        // 7.1 and misses.
        if (std::hypot(p.x - at.x, p.y - at.y) <= item_grip_radius) return sides;
    }
    return std::nullopt;
}

// `r` is the rectangle before the drag and `d` the whole offset since the press, so steps from
// earlier frames must not be added in.
ScreenRect dragged_item_rect(const ScreenRect& r, const AddedItemDrag& drag, bool picture,
                             ScreenPoint d) {
    if (drag.move) return {{r.min.x + d.x, r.min.y + d.y}, {r.max.x + d.x, r.max.y + d.y}};
    ScreenRect out = r;
    // A text box's two dragged edges follow the pointer independently, while a picture keeps its
    // proportions.
    if (!picture) {
        (drag.left ? out.min.x : out.max.x) += d.x;
        (drag.top ? out.min.y : out.max.y) += d.y;
    } else {
        // Both are divisors below, so a picture with no width or height must not make them zero.
        const float w = std::max(r.width(), 0.001f);
        const float h = std::max(r.height(), 0.001f);
        // The offset measured away from the opposite corner: positive when the picture grows.
        const float grow_x = drag.left ? -d.x : d.x;
        const float grow_y = drag.top ? -d.y : d.y;
        // The side that grows more decides the scale. A picture 200 by 100 pulled out by 20 and 30
        // has the ratios 1.1 and 1.3, so it becomes 260 by 130.
        const float s = std::max({(w + grow_x) / w, (h + grow_y) / h,
                                  static_cast<float>(least_picture_scale)});
        const float ex = w * s - w, ey = h * s - h;
        (drag.left ? out.min.x : out.max.x) += drag.left ? -ex : ex;
        (drag.top ? out.min.y : out.max.y) += drag.top ? -ey : ey;
    }
    // An edge can be pulled past the one opposite: a box from 10 to 50 whose right edge moves by
    // -60 ends at -10, and is returned as -10 to 10.
    return {{std::min(out.min.x, out.max.x), std::min(out.min.y, out.max.y)},
            {std::max(out.min.x, out.max.x), std::max(out.min.y, out.max.y)}};
}

// Closes the open box and returns its edit, or returns kept_open with no edit when the text is
// refused. A box that changes nothing closes without an edit.
FinishedBox take_text_box_edit(TextBoxToolState& state, std::span<const PageAddedItem> items) {
    if (!state.box) return {};
    TextBoxEdit& box = *state.box;
    // text_box_edit selects a new box ahead of its edit. When the box stays open nothing is added,
    // so both refusals below put this selection back.
    const auto selected = state.selected;
    std::optional<engine::EditOp> edit = content::text_box_edit(state, box, items);
    // A deletion or a missing edit writes no text, so there is nothing to refuse.
    if (const engine::AddedItemSpec* written = edit ? written_box(*edit) : nullptr) {
        // The same text and look were refused before: the box stays open without being checked
        // again and without asking for the focus.
        if (box.refusal && same_box(box.refusal->box, *written)) {
            state.selected = selected;
            return {std::nullopt, true};
        }
        if (std::optional<std::string> refused = engine::text_box_refusal(*written)) {
            // The refused box is stored beside the message, so that shown_refusal can tell when
            // the message no longer applies.
            box.refusal = TextBoxEdit::Refusal{std::move(*refused), *written};
            box.focus = true;
            state.selected = selected;
            return {std::nullopt, true};
        }
    }
    // `box` refers into state.box and must not be used after this.
    state.box.reset();
    return {std::move(edit), false};
}

const std::string* shown_refusal(const TextBoxEdit& box) {
    if (!box.refusal) return nullptr;
    const engine::AddedItemSpec& refused = box.refusal->box;
    // Typing or restyling hides the message, and going back to the refused text and look shows it
    // again, since the refusal itself is kept. The stored text has no trailing white space, so the
    // typed text is compared without it too.
    if (refused.text != without_trailing_space(box.text) || !same_text_look(refused, box.style))
        return nullptr;
    return &box.refusal->message;
}

bool same_text_look(const engine::AddedItemSpec& a, const engine::AddedItemSpec& b) {
    return a.bold == b.bold && a.italic == b.italic && a.size == b.size &&
           same_font(a.font, b.font) && a.family == b.family && a.colour == b.colour &&
           a.alignment == b.alignment;
}

// Copies the same fields that same_text_look compares; the two must stay in step, or a restyle
// could miss a change or keep finding one it doesn't apply. Text and rectangle are left as they
// are.
void take_text_look(engine::AddedItemSpec& into, const engine::AddedItemSpec& look) {
    into.font = look.font;
    into.size = look.size;
    into.colour = look.colour;
    into.alignment = look.alignment;
    into.bold = look.bold;
    into.italic = look.italic;
    into.family = look.family;
}

// The open box comes before the selected item, and that before the tool's own look.
// restyle_text_boxes goes by the same order, so the look shown is that of the box a change would
// reach.
engine::AddedItemSpec shown_text_look(const TextBoxToolState& state,
                                      std::span<const PageAddedItem> items) {
    if (state.box) return state.box->style;
    if (const edit::AddedText* text = selected_text(state, items)) return spec_of(*text);
    return state.style;
}

std::optional<engine::EditOp> restyle_text_boxes(TextBoxToolState& state,
                                                 const engine::AddedItemSpec& look,
                                                 std::span<const PageAddedItem> items) {
    // Remembered in every case, even when no box is open or selected.
    take_text_look(state.style, look);
    if (state.box) {
        // Finishing the box writes the look with its text, as one change.
        take_text_look(state.box->style, look);
        return std::nullopt;
    }
    const edit::AddedText* text = selected_text(state, items);
    if (text == nullptr) return std::nullopt;
    engine::AddedItemSpec changed = spec_of(*text);
    // Choosing the look the box already has makes no edit.
    if (same_text_look(changed, look)) return std::nullopt;
    take_text_look(changed, look);
    engine::EditOp::EditAddedItem edit;
    edit.page = state.selected->first;
    edit.item = state.selected->second;
    edit.change = std::move(changed);
    return engine::EditOp{std::move(edit)};
}

bool in_format_area(const TextBoxToolState& state, ScreenPoint at, std::int64_t frame) {
    // An area noted in frame 10 counts in frames 10 and 11 and has lapsed by frame 12, so one that
    // is no longer refreshed stops catching the pointer.
    if (state.format_area_frame + 1 < frame) return false;
    const auto& r = state.format_area;
    // An area without width or height holds no point. The left and top edges belong to it, the
    // right and bottom ones don't.
    return r[2] > r[0] && at.x >= r[0] && at.x < r[2] && at.y >= r[1] && at.y < r[3];
}

std::optional<char32_t> open_box_undrawable(const TextBoxToolState& state) {
    if (!state.box) return std::nullopt;
    return content::undrawable_char_cached(*state.box, state.undrawable);
}

// Tells, without changing the state, whether added_item_drag would take this input. A running drag
// belongs to the page it began on, wherever the pointer has gone since.
bool added_item_drag_here(const TextBoxToolState& state, const DrawnPage& drawn,
                          std::span<const PageAddedItem> items, const CanvasInput& in) {
    if (state.drag) return state.drag->page == drawn.page;
    if (!in.drag_started || !in.pointer || !drawn.placement.screen.contains(*in.pointer)) {
        return false;
    }
    // By the time a drag is recognised the pointer may have left the grip or item, so the point of
    // the press decides what was taken hold of.
    const ScreenPoint press = in.press_origin.value_or(*in.pointer);
    if (state.selected && state.selected->first == drawn.page) {
        const PageAddedItem* selected = find_item(items, state.selected->second);
        // A grip reaches up to 6 pixels outside the item, further than the 2 pixels item_under
        // allows, so it needs its own test.
        if (selected != nullptr &&
            item_corner_at(display_rect_to_screen(drawn, item_rect(selected->item)), press)) {
            return true;
        }
    }
    return item_under(drawn, items, press) != nullptr;
}

// Nothing returned means the input is not a drag's, and the caller goes on to clicks; an outcome,
// even one without an edit, ends the page's handling. While the drag runs the item stays as it is,
// and its release makes a single edit from the whole offset.
std::optional<TextBoxOutcome> added_item_drag(TextBoxToolState& state, const TextBoxPage& page,
                                              const CanvasInput& in) {
    TextBoxOutcome out;
    const DrawnPage& drawn = page.drawn;

    // The end of a move or corner drag on this page.
    if (state.drag && state.drag->page == drawn.page) {
        out.pointer_taken = true;
        // With no button down the drag ends as well, even if drag_stopped isn't set.
        if (!in.drag_stopped && in.any_button_down) {
            // Equal flags mean the top left or bottom right corner, which share one diagonal.
            out.cursor = state.drag->move ? PointerShape::Move
                         : state.drag->left == state.drag->top ? PointerShape::ResizeNwse
                                                               : PointerShape::ResizeNesw;
            return out;
        }
        // The drag is cleared before the early returns below, so it can't linger when its item or
        // the pointer is gone.
        const AddedItemDrag drag = *std::exchange(state.drag, std::nullopt);
        const PageAddedItem* item = find_item(page.items, drag.item);
        if (item == nullptr || !in.pointer) return out;
        const ScreenPoint d{in.pointer->x - drag.press.x, in.pointer->y - drag.press.y};
        // Less than a pixel in all, such as half a pixel both ways, is no move and makes no edit.
        if (std::hypot(d.x, d.y) < 1) return out;
        const ScreenRect before = display_rect_to_screen(drawn, item_rect(item->item));
        const ScreenRect after = dragged_item_rect(before, drag, is_picture(item->item), d);
        std::array<double, 4> r = screen_rect_to_display(drawn, after);
        if (drag.move && !is_picture(item->item)) {
            // A moved text box keeps its height in page units whatever the view's turn.
            const std::array<double, 4> old = item_rect(item->item);
            // The top stays where it was dropped and the bottom follows: a box 24 high dropped
            // with its top at 500 gets its bottom at 476.
            r[1] = r[3] - (old[3] - old[1]);
        }
        out.edit = engine::EditOp{with_rect(drawn.page, *item, r)};
        // Holds the rectangle before the edit and the one at release. The latter comes from
        // `after`, so it is what the drag gave on screen, without the height correction in `r`.
        state.dropped = DroppedItem{drawn.page, drag.item, item_rect(item->item),
                                    screen_rect_to_display(drawn, after)};
        return out;
    }
    if (!added_item_drag_here(state, drawn, page.items, in)) return std::nullopt;
    // No drag is running past the check above, and it fails without a pointer, so the pointer can
    // be read here.
    const ScreenPoint press = in.press_origin.value_or(*in.pointer);
    if (state.selected && state.selected->first == drawn.page) {
        // The selected item's corners go first, so pressing a grip resizes it even where another
        // item lies under the pointer.
        if (const PageAddedItem* selected = find_item(page.items, state.selected->second)) {
            const ScreenRect r = display_rect_to_screen(drawn, item_rect(selected->item));
            if (const auto corner = item_corner_at(r, press)) {
                state.drag = AddedItemDrag{drawn.page, selected->index, false, corner->first,
                                           corner->second, press};
                out.pointer_taken = true;
                return out;
            }
        }
    }
    if (const PageAddedItem* pressed = item_under(drawn, page.items, press)) {
        state.drag = AddedItemDrag{drawn.page, pressed->index, true, 0, 0, press};
        // A move selects what it takes hold of; a corner drag starts on the selected item already.
        state.selected = std::pair{static_cast<std::uint64_t>(drawn.page), pressed->index};
        out.pointer_taken = true;
        return out;
    }
    return std::nullopt;
}

TextBoxOutcome text_box_tool_on_page(TextBoxToolState& state, const TextBoxPage& page,
                                     const CanvasInput& in) {
    if (std::optional<TextBoxOutcome> dragged = added_item_drag(state, page, in)) return *dragged;
    TextBoxOutcome out;
    const DrawnPage& drawn = page.drawn;
    const ScreenRect& bounds = drawn.placement.screen;
    if (!in.pointer || !bounds.contains(*in.pointer)) return out;
    const ScreenPoint at = *in.pointer;
    const PageAddedItem* under = item_under(drawn, page.items, at);
    std::optional<std::pair<std::uint8_t, std::uint8_t>> corner;
    const PageAddedItem* selected = nullptr;
    if (state.selected && state.selected->first == drawn.page) {
        selected = find_item(page.items, state.selected->second);
        if (selected != nullptr) {
            corner = item_corner_at(display_rect_to_screen(drawn, item_rect(selected->item)), at);
        }
    }
    // A paragraph counts where no added item is under the pointer, so items win in the cursor and
    // in the click.
    const bool on_paragraph =
        under == nullptr && std::ranges::any_of(page.paragraphs, [&](const ScreenRect& r) {
            return grown_by(r, 2).contains(at);
        });
    if (corner) {
        out.cursor = corner->first == corner->second ? PointerShape::ResizeNwse
                                                     : PointerShape::ResizeNesw;
    } else if (under != nullptr) {
        out.cursor = PointerShape::Move;
    } else if (!on_paragraph) {
        out.cursor = PointerShape::Text;
    }
    if (in.drag_started) return out;  // a drag that starts off the items makes nothing
    if (!in.any_click()) return out;
    // Hovering sets at most a cursor; the pointer is claimed from here on, once there is a click.
    out.pointer_taken = true;
    // A click inside the open box keeps it open.
    if (state.box && state.box->page == drawn.page &&
        grown_by(display_rect_to_screen(drawn, state.box->rect), 2).contains(at)) {
        return out;
    }
    if (under != nullptr) {
        state.selected = std::pair{static_cast<std::uint64_t>(drawn.page), under->index};
        const auto* text = std::get_if<edit::AddedText>(&under->item);
        if (text == nullptr) return out;  // a picture is only selected
        // Reached when the open box no longer covers its item's stored rectangle, as a click
        // inside the box has returned above.
        if (state.box && state.box->page == drawn.page && state.box->target == under->index) {
            return out;  // the open box stays open
        }
        // A refused box stays open; the click opens no other.
        if (!finish_box(state, page, out.edit)) return out;
        // Finishing a new box selects it; the clicked item is the one to keep selected.
        state.selected = std::pair{static_cast<std::uint64_t>(drawn.page), under->index};
        TextBoxEdit box;
        // The target marks the box as an edit of an existing item; without one, text_box_edit adds
        // a new item.
        box.target = under->index;
        box.no_background = true;
        box.text = text->text;
        box.style = spec_of(*text);
        box.rect = item_rect(under->item);
        box.page = drawn.page;
        open_box(state, std::move(box));
        return out;
    }
    if (on_paragraph) {
        // Finishing a new box selects it, so the selection is cleared afterwards. A refused box
        // keeps its selection.
        if (finish_box(state, page, out.edit)) state.selected.reset();
        return out;
    }
    if (!finish_box(state, page, out.edit)) return out;
    // A new box: its top-left corner at the click, 200 points wide unless the page ends first,
    // one line of 1.2 times the font size high.
    const std::array<double, 4> spot = screen_rect_to_display(drawn, {at, at});
    const double page_width = drawn.placement.shown_width;
    const double x = spot[0], top = spot[3];
    TextBoxEdit box;
    box.style = page.style;
    box.page = drawn.page;
    // On a page 612 wide, a click at 500 gives a box 112 wide, and one at 611.5 gives the least
    // width of 1, past the page's edge.
    const double right = std::max(std::min(x + new_box_width, page_width), x + least_box_width);
    box.rect = {x, top - 1.2 * page.style.size, right, top};
    open_box(state, std::move(box));
    return out;
}

engine::PictureGeometry picture_geometry(const edit::AddedPicture& picture) {
    engine::PictureGeometry g;
    g.rect = {picture.x0, picture.y0, picture.x1, picture.y1};
    // Whole turns drop out: 5 quarter turns count as 1, which is 90 degrees.
    g.rotation = 90.0 * (picture.turns & 3);
    g.flip_horizontal = picture.flip_h != 0;
    g.flip_vertical = picture.flip_v != 0;
    g.crop = engine::Rect{picture.crop_left, picture.crop_bottom, picture.crop_right,
                          picture.crop_top};
    return g;
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::content {

// Works out the edit but leaves closing the box to the caller. A new box is added unless it is
// empty, and an existing one is deleted when emptied, left alone when unchanged and otherwise
// rewritten whole.
std::optional<engine::EditOp> text_box_edit(canvas::TextBoxToolState& state,
                                            const canvas::TextBoxEdit& box,
                                            std::span<const canvas::PageAddedItem> items) {
    const std::string text = canvas::without_trailing_space(box.text);
    engine::AddedItemSpec spec = box.style;
    spec.text = text;
    spec.rect = {box.rect[0], box.rect[1], box.rect[2], box.rect[3]};
    if (!box.target) {
        if (text.empty()) return std::nullopt;
        // Appended items take the next number on their page, so the new box stays selected
        // once the edit has been applied.
        state.selected = std::pair{box.page, static_cast<std::uint64_t>(items.size())};
        return engine::EditOp{engine::EditOp::AddTextBox{std::move(spec), box.page}};
    }
    const canvas::PageAddedItem* item = canvas::find_item(items, *box.target);
    // The item can be gone by now, and then there is nothing to write to. Ruling out a picture
    // also keeps the std::get below from throwing.
    if (item == nullptr || canvas::is_picture(item->item)) return std::nullopt;
    if (text.empty()) return engine::EditOp{engine::EditOp::DeleteAddedItem{box.page, *box.target}};
    const edit::AddedText& current = std::get<edit::AddedText>(item->item);
    // The box's rectangle is compared with the one it opened with, so what counts is a change made
    // to the box itself. Both began as the same numbers, so comparing them exactly works.
    if (current.text == text && box.rect == box.opening_rect &&
        canvas::same_text_look(canvas::spec_of(current), spec))
        return std::nullopt;
    engine::EditOp::EditAddedItem edit;
    edit.page = box.page;
    edit.item = *box.target;
    edit.change = std::move(spec);
    return engine::EditOp{std::move(edit)};
}

std::optional<char32_t> undrawable_char_cached(const canvas::TextBoxEdit& box,
                                              std::optional<canvas::UndrawableCache>& cache) {
    std::string text = canvas::without_trailing_space(box.text);
    // The text and the font decide the answer, so a change of size or colour keeps it. Finding
    // nothing is remembered as well.
    if (cache && cache->text == text && canvas::same_font(cache->font, box.style.font))
        return cache->found;
    const std::optional<char32_t> found = canvas::text_box_undrawable(text, box.style.font);
    // The standard faces lacking a letter is no reason when an installed face draws it: the
    // reason is then the face that draws the most of the text and what it lacks.
    std::optional<canvas::LackingFace> lacking;
    if (found && !box.style.font) lacking = canvas::text_box_lacking_face(text);
    // The text is moved away here, so this must come after both lookups that read it.
    cache = canvas::UndrawableCache{std::move(text), box.style.font, found, std::move(lacking)};
    return found;
}

}  // namespace folionix::ui::content
