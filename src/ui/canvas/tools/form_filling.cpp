/*
 * Turns a click on a form field of the page into at most one result: an edit holding the field's
 * whole new value, a notice, or the name of a signature field. The fields are only read, and
 * nothing is remembered between calls, so each new value is worked out from the field as passed
 * in. fill_fields_on_page finds the widget under the pointer and branches on the field's kind. For
 * a list box the click height becomes a row on the widget, the scroll position turns that into an
 * option index, and the modifiers decide which values result.
 */
#include "ui/canvas/tools/form_filling.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::canvas {

namespace {

using folionix::forms::Field;
using folionix::forms::FieldKind;

constexpr double default_row_height = 13.8;
constexpr double default_inset = 2;
constexpr std::uint64_t max_list_rows = 10000;

bool has_action(const Field& f) {
    return f.button_action.has_value();
}

PointerShape cursor_for(const Field& f, bool may_fill) {
    if (!may_fill) return PointerShape::NotAllowed;
    if (f.kind == FieldKind::Signature) return PointerShape::PointingHand;
    if (f.read_only() || (f.kind == FieldKind::PushButton && !has_action(f))) {
        return PointerShape::NotAllowed;
    }
    return f.kind == FieldKind::Text ? PointerShape::Text : PointerShape::PointingHand;
}

// Matches options by export value, so the rows come out in ascending option order whatever the
// order in f.value. A value that matches no option yields no row.
std::vector<std::uint64_t> selected_rows(const Field& f) {
    std::vector<std::uint64_t> rows;
    for (std::size_t i = 0; i < f.options.size(); ++i) {
        if (std::ranges::find(f.value, f.options[i].export_value) != f.value.end()) rows.push_back(i);
    }
    return rows;
}

engine::EditOp fill(const Field& f, engine::FieldValue value) {
    return engine::EditOp{engine::EditOp::FillField{f.name, std::move(value)}};
}

// An empty `next` clears the group. With "A" chosen, a click on the "A" button clears it, unless
// the no-toggle flag is set, in which case there is no edit; a click on "B" chooses "B". A button
// without an on state can only clear, so it does nothing when no choice is set.
std::optional<engine::EditOp> radio_click(const Field& f, const folionix::forms::Widget& w) {
    const std::optional<std::string> current =
        f.value.empty() || f.value[0] == "Off" ? std::nullopt : std::optional(f.value[0]);
    std::optional<std::string> next;
    if (!w.on_state) {
        if (!current) return std::nullopt;
    } else if (current == w.on_state) {
        if ((f.flags & field_flag_no_toggle_to_off) != 0) return std::nullopt;
    } else {
        next = w.on_state;
    }
    engine::FieldValue value;
    value.value = engine::FieldValue::Radio{next};
    return fill(f, std::move(value));
}

std::optional<engine::EditOp> list_click(const Field& f, const folionix::forms::Widget& w,
                                         const PagePlacement& placement, const ScreenRect& r,
                                         ScreenPoint at, const Modifiers& modifiers) {
    const std::optional<folionix::forms::ListLayout>& layout = w.list_layout;
    const double row_height =
        layout && layout->row_height > 0 ? layout->row_height : default_row_height;
    const double inset = layout && layout->row_height > 0 ? layout->inset : default_inset;
    // The lower bound keeps the division below from blowing up at a tiny or zero scale. At scale
    // 1.5 and the default metrics, a click 60 pixels below the top gives 60 / 1.5 - 2 = 38 points,
    // and 38 / 13.8 floors to row offset 2.
    const double scale = std::max(screen_scale(placement), 1e-3f);
    const double below_top = (at.y - r.min.y) / scale - inset;
    // Written as a negation so that NaN is refused along with clicks in the top inset. Together
    // with the upper limit below, this keeps the later cast to an unsigned integer in range.
    if (!(below_top >= 0)) return std::nullopt;
    const double offset = std::floor(below_top / row_height);
    if (offset >= 1e6) return std::nullopt;
    // On a widget turned by a quarter, the height seen on the page is the width of its stored
    // rectangle.
    const bool quarter = w.rotation == 90 || w.rotation == 270;
    const double height = quarter ? w.rect[2] - w.rect[0] : w.rect[3] - w.rect[1];
    const std::uint64_t visible = visible_list_rows(height, inset, row_height);
    const std::vector<std::uint64_t> rows = selected_rows(f);
    const std::uint64_t top = layout ? layout->top_index : 0;
    const std::uint64_t row =
        first_list_row(top, rows, visible, f.options.size()) + static_cast<std::uint64_t>(offset);
    // Blank space below the last option changes nothing. This check also protects
    // list_click_value, which indexes the options without one.
    if (row >= f.options.size()) return std::nullopt;
    std::vector<std::string> next = list_click_value(f, row, modifiers);
    if (next == f.value) return std::nullopt;
    engine::FieldValue value;
    value.value = engine::FieldValue::Choice{std::move(next)};
    return fill(f, std::move(value));
}

}  // namespace

std::uint64_t visible_list_rows(double height, double inset, double row_height) {
    // The negated test catches a NaN row height as well as zero and negative ones. For a height of
    // 72, inset 2 and rows of 13.8, the result is floor(70 / 13.8) = 5.
    if (!(row_height > 0) || !std::isfinite(height) || !std::isfinite(inset)) return 1;
    const double rows = std::floor((std::max(height, 1.0) - inset) / row_height);
    if (!std::isfinite(rows)) return 1;
    return static_cast<std::uint64_t>(std::clamp(rows, 1.0, static_cast<double>(max_list_rows)));
}

std::uint64_t first_list_row(std::uint64_t top, std::span<const std::uint64_t> selected,
                             std::uint64_t visible, std::uint64_t option_count) {
    std::uint64_t first = top;
    if (!selected.empty()) {
        const std::uint64_t lo = *std::ranges::min_element(selected);
        const std::uint64_t hi = *std::ranges::max_element(selected);
        // With top 0, 5 visible rows and row 7 selected, the list scrolls just far enough to make
        // row 7 the last one shown: 7 + 1 - 5 = 3. A selection that starts above top, or spans
        // more than the visible rows, puts its first row at the top instead.
        if (lo >= top && hi < top + visible) first = top;
        else if (lo >= top && hi - lo < visible) first = hi + 1 >= visible ? hi + 1 - visible : 0;
        else first = lo;
    }
    // Stops the list from scrolling past its end: 20 options with 5 visible never start below row
    // 15, and a list that fits entirely starts at 0.
    const std::uint64_t last_start = option_count > visible ? option_count - visible : 0;
    return std::min(first, last_start);
}

std::vector<std::string> list_click_value(const Field& f, std::uint64_t row,
                                          const Modifiers& modifiers) {
    const std::string& clicked = f.options[row].export_value;
    const bool multi = (f.flags & field_flag_multi_select) != 0;
    if (multi && (modifiers.ctrl || modifiers.command)) {
        std::vector<std::string> next = f.value;
        const auto found = std::ranges::find(next, clicked);
        // An added value goes to the end, so the value keeps click order rather than option order.
        if (found != next.end()) next.erase(found);
        else next.push_back(clicked);
        return next;
    }
    if (multi && modifiers.shift) {
        const std::vector<std::uint64_t> rows = selected_rows(f);
        // The range is anchored at the selected row furthest down the list, not the one clicked
        // last. With rows 1 and 4 selected, Shift on row 2 selects rows 2 to 4 and drops row 1.
        const std::uint64_t from = rows.empty() ? row : rows.back();
        std::vector<std::string> next;
        for (std::uint64_t i = std::min(from, row); i <= std::max(from, row); ++i) {
            next.push_back(f.options[i].export_value);
        }
        return next;
    }
    return {clicked};
}

FillOutcome fill_fields_on_page(const FillPage& page, const CanvasInput& in) {
    FillOutcome out;
    if (page.blocked || !in.pointer || !page.drawn.placement.screen.contains(*in.pointer)) {
        return out;
    }
    const std::vector<PageWidget> widgets = widgets_on_page(page.fields, page.drawn, false);
    const auto hit = std::ranges::find_if(
        widgets, [&](const PageWidget& w) { return w.screen.contains(*in.pointer); });
    if (hit == widgets.end()) return out;
    const Field& f = *hit->field;
    const folionix::forms::Widget& w = f.widgets[hit->widget];
    out.cursor = cursor_for(f, page.may_fill);
    // The pointer is claimed as soon as the button is down, although the value changes only on the
    // click.
    if (in.primary_down || in.primary_pressed) out.pointer_taken = true;
    if (!in.any_click()) return out;
    out.pointer_taken = true;
    // Tested before the read-only state, so a read-only field in a document that can't be filled
    // reports notice 0.
    if (!page.may_fill) {
        out.notice = FillNotice{0, {}};
        return out;
    }
    if (f.read_only()) {
        out.notice = FillNotice{1, f.name};
        return out;
    }
    switch (f.kind) {
    case FieldKind::CheckBox: {
        const bool checked = !f.value.empty() && f.value[0] != "Off" && !f.value[0].empty();
        engine::FieldValue value;
        value.value = engine::FieldValue::Check{!checked};
        out.edit = fill(f, std::move(value));
        break;
    }
    case FieldKind::Radio: out.edit = radio_click(f, w); break;
    case FieldKind::List: {
        // Modifiers recorded with the press take precedence over those held now.
        const Modifiers& m = in.press_modifiers ? *in.press_modifiers : in.modifiers;
        out.edit = list_click(f, w, page.drawn.placement, hit->screen, *in.pointer, m);
        break;
    }
    case FieldKind::Signature: out.signature_field = f.name; break;
    // Text and drop-down fields are typed into by the inline editor; push buttons run their
    // action through the page view's button handling.
    default: break;
    }
    return out;
}

}  // namespace folionix::ui::canvas
