/*
 * Turns one frame of pointer input over a page into changes of the tab's text selection.
 * select_text_on_page counts the press first, then starts, extends or ends a drag, and handles
 * clicks last, so each step works on the press count and selection left by the steps before it.
 * Both live in the tab between frames, and the count picks the unit to select. A range holds
 * character indexes, both ends included, and its anchor may lie after its active end; a column
 * holds two page points.
 */
#include "ui/canvas/tools/text_select.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::canvas {

// Returns the count from before this press. A press joins the run only when it is near the last
// one in both time and place, measured from the previous press and not the first; otherwise the
// count restarts at 1.
std::uint32_t PressCounter::press(ScreenPoint at, double time, double double_click_delay,
                                  float click_distance) {
    const std::uint32_t before = count;
    const bool near_in_time = has_last && time - last_time <= double_click_delay;
    const float dx = at.x - last_position.x;
    const float dy = at.y - last_position.y;
    const bool near_in_place = std::sqrt(dx * dx + dy * dy) <= click_distance;
    if (near_in_time && near_in_place) {
        // Wrapping to 0 would make a long run look like a single press.
        if (count < std::numeric_limits<std::uint32_t>::max())
            ++count;
    } else {
        count = 1;
    }
    last_time = time;
    last_position = at;
    has_last = true;
    return before;
}

std::optional<std::pair<std::size_t, std::size_t>> line_range(const render::PageText& text,
                                                              std::size_t index) {
    if (index >= text.chars.size() || index >= text.lines.size())
        return std::nullopt;
    // The two lists may differ in length, so the walk stops at the shorter. With lines {0, 0, 1,
    // 1, 1}, index 3 gives {2, 4}; the same line number further on, past another line, is not
    // joined.
    const std::size_t n = std::min(text.chars.size(), text.lines.size());
    const std::uint32_t line = text.lines[index];
    std::size_t first = index;
    while (first > 0 && text.lines[first - 1] == line)
        --first;
    std::size_t last = index;
    while (last + 1 < n && text.lines[last + 1] == line)
        ++last;
    return std::pair{first, last};
}

bool point_over_text(const render::PageText& text, ScreenPoint p) {
    return std::any_of(text.chars.begin(), text.chars.end(), [&](const render::PageChar& c) {
        return p.x >= c.rect.x0 && p.x <= c.rect.x1 && p.y >= c.rect.y0 && p.y <= c.rect.y1;
    });
}

// select_text_on_page sets the flag when a drag starts but returns early once the pointer is off
// the page, so the flag is cleared here instead.
void begin_text_select_frame(DocumentTab& tab, bool canvas_dragged) {
    if (!canvas_dragged)
        tab.text_select.drag_selecting = false;
}

namespace {

using CharSpan = std::pair<std::size_t, std::size_t>;

TextSelection char_selection(std::uint64_t page, std::uint64_t anchor, std::uint64_t focus) {
    TextSelection s;
    s.kind = TextSelection::Kind::Range;
    s.anchor = anchor;
    s.active = focus;
    s.page = page;
    return s;
}

// A column keeps its anchor point in rect[0..1] and the current point in rect[2..3].
TextSelection column_selection(std::uint64_t page, ScreenPoint anchor, ScreenPoint current) {
    TextSelection s;
    s.kind = TextSelection::Kind::Rectangle;
    s.rect = {anchor.x, anchor.y, current.x, current.y};
    s.page = page;
    return s;
}

std::optional<std::size_t> nearest_char_at(const render::PageText& text, ScreenPoint p) {
    return text.nearest_char({p.x, p.y});
}

std::optional<CharSpan> whole_page_range(const render::PageText& text) {
    if (text.chars.empty())
        return std::nullopt;
    return CharSpan{0, text.chars.size() - 1};
}

// The word (2), line (3) or page (4 and more) around a character.
std::optional<CharSpan> unit_around(const render::PageText& text, std::size_t index,
                                    std::uint32_t count) {
    if (count == 2)
        return text.word_range(index);
    if (count == 3)
        return line_range(text, index);
    return whole_page_range(text);
}

bool inside_link(const TextSelectPage& page, ScreenPoint p) {
    return std::any_of(page.links.begin(), page.links.end(),
                       [&](const ScreenRect& r) { return r.contains(p); });
}

ScreenRect visible_part(const ScreenRect& a, const ScreenRect& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

void select_unit(DocumentTab& tab, const TextSelectPage& page, ScreenPoint at,
                 std::uint32_t count) {
    const auto hit = nearest_char_at(*page.text, at);
    if (!hit)
        return;
    if (const auto unit = unit_around(*page.text, *hit, count))
        tab.text_selection = char_selection(page.index, unit->first, unit->second);
}

// The anchor's own unit stays selected whole, whichever way the drag goes. With words at 0 to 4
// and 6 to 9 and the anchor in the second, a pointer on 2 gives anchor 9 and active 0; back on 8,
// anchor 6 and active 9. The anchor stays inside its unit, so the next frame finds the same unit
// from it.
void extend_by_units(TextSelection& s, const render::PageText& text, ScreenPoint pointer,
                     std::uint32_t count) {
    const auto a = unit_around(text, s.anchor, count);
    if (!a)
        return;
    const auto hit = nearest_char_at(text, pointer);
    if (!hit)
        return;
    // A character that belongs to no unit counts as a unit of its own.
    const CharSpan c = unit_around(text, *hit, count).value_or(CharSpan{*hit, *hit});
    if (c.first < a->first) {
        s.anchor = a->second;
        s.active = c.first;
    } else {
        s.anchor = a->first;
        s.active = std::max(a->second, c.second);
    }
}

}  // namespace

std::optional<PointerShape> page_text_cursor(bool column, bool over_text) {
    if (column) return PointerShape::Crosshair;
    if (over_text) return PointerShape::Text;
    return std::nullopt;
}

void select_text_on_page(DocumentTab& tab, const TextSelectPage& page, const TextSelectTool& tool,
                         const CanvasInput& in) {
    if (!in.hovered || !in.pointer || page.pointer_taken || page.text == nullptr)
        return;
    if (!visible_part(page.placement.screen, page.visible).contains(*in.pointer))
        return;
    const render::PageText& text = *page.text;
    const ScreenPoint pointer = page.placement.screen_to_shown_page(*in.pointer);
    const bool over_text = point_over_text(text, pointer);
    PressCounter& presses = tab.text_select.presses;

    // The press must lie on this page and off its links, so a drag that comes in from elsewhere
    // starts nothing here.
    const std::optional<ScreenPoint> press = in.press_origin ? in.press_origin : in.press_position;
    const bool press_here =
        press && page.placement.screen.contains(*press) && !inside_link(page, *press);

    // Quick presses select at the press, before any release.
    if (in.primary_pressed && press_here) {
        const std::uint32_t before =
            presses.press(*press, in.time, in.double_click_delay, in.click_distance);
        if (over_text) {
            const std::uint32_t count = presses.count;
            // Without the select tool a third press leaves the word chosen by the second one
            // selected.
            if ((count == 2 && before == 1) || (count >= 3 && tool.select_tool))
                select_unit(tab, page, pointer, count);
        }
    }

    // A tool that cannot select lines treats a third press as a fresh start.
    const std::uint32_t effective = presses.count > 2 && !tool.select_tool ? 1 : presses.count;

    if (in.drag_started && press_here) {
        tab.shown_text_selection.reset();
        tab.text_select.drag_selecting = true;
        // From a count of 2 on, the unit selected by the press is kept for the dragged step below
        // to widen. Below that, a new selection starts where the button went down, not where the
        // pointer is now.
        if (effective < 2) {
            const ScreenPoint origin =
                page.placement.screen_to_shown_page(in.press_origin.value_or(*in.pointer));
            if (in.modifiers.alt || tool.column_tool) {
                tab.text_selection = column_selection(page.index, origin, pointer);
            } else if (const auto hit = nearest_char_at(text, origin)) {
                tab.text_selection = char_selection(page.index, *hit, *hit);
            } else {
                tab.text_selection.reset();
            }
        }
    }

    // A selection on another page is left alone, so a drag that crosses onto this page does not
    // change it.
    if (in.dragged && tab.text_selection && tab.text_selection->page == page.index) {
        TextSelection& s = *tab.text_selection;
        if (s.kind == TextSelection::Kind::Rectangle) {
            s.rect[2] = pointer.x;
            s.rect[3] = pointer.y;
        } else if (effective < 2) {
            if (const auto hit = nearest_char_at(text, pointer))
                s.active = *hit;
        } else if (effective <= 3) {
            extend_by_units(s, text, pointer, effective);
        } else if (const auto all = whole_page_range(text)) {
            s.anchor = all->first;
            s.active = all->second;
        }
    }

    // A column may cover only blank space while it is dragged; on release, one that holds no
    // characters is dropped.
    if (in.drag_stopped && tab.text_selection && tab.text_selection->page == page.index &&
        tab.text_selection->kind == TextSelection::Kind::Rectangle) {
        const auto& r = tab.text_selection->rect;
        if (text.chars_in_rect({r[0], r[1]}, {r[2], r[3]}).empty())
            tab.text_selection.reset();
    }

    // Raises the count to at least 3: 1 or 2 gives 3, 3 gives 4, and the largest value stays
    // instead of wrapping to 0.
    if (in.triple_clicked) {
        presses.count = std::max<std::uint32_t>(
            3, presses.count == std::numeric_limits<std::uint32_t>::max() ? presses.count
                                                                          : presses.count + 1);
    }
    if (in.double_clicked && presses.count < 3)
        presses.count = 2;
    const bool multi_click = in.double_clicked || (in.triple_clicked && tool.select_tool);
    // Catches multiple clicks whose presses selected nothing; a selection already there is not
    // replaced.
    if (presses.count > 1 && multi_click && over_text && !tab.text_selection)
        select_unit(tab, page, pointer, presses.count);

    // The count test keeps the click that ends a double press from clearing the word just
    // selected. A click on a link also leaves the selection as it is.
    if (in.any_click() && presses.count <= 1 && !inside_link(page, *in.pointer)) {
        const bool extend = in.modifiers.shift && tab.text_selection &&
                            tab.text_selection->kind == TextSelection::Kind::Range &&
                            tab.text_selection->page == page.index;
        if (extend) {
            if (const auto hit = nearest_char_at(text, pointer))
                tab.text_selection->active = *hit;
        } else {
            tab.text_selection.reset();
        }
    }
}

}  // namespace folionix::ui::canvas
