#include "ui/canvas/tools/form_editor.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/commands/field_tools.hpp"
#include "ui/forms/fields_panel_rows.hpp"

namespace folionix::ui::canvas {

namespace {

using ui::forms::FieldSelection;
using ui::forms::SelectedWidget;

constexpr float small_drag = 4;

float distance(ScreenPoint a, ScreenPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

SelectedWidget ref_of(const PageWidget& w) {
    return {w.field->name, w.widget};
}

const PageWidget* widget_at(std::span<const PageWidget> widgets, ScreenPoint at) {
    for (const PageWidget& w : widgets) {
        if (w.screen.contains(at)) return &w;
    }
    return nullptr;
}

const PageWidget* find_widget(std::span<const PageWidget> widgets, const SelectedWidget& ref) {
    for (const PageWidget& w : widgets) {
        if (w.field->name == ref.field && w.widget == ref.widget) return &w;
    }
    return nullptr;
}

PointerShape corner_cursor(bool left, bool top) {
    return left == top ? PointerShape::ResizeNwse : PointerShape::ResizeNesw;
}

bool contains_ref(const std::vector<SelectedWidget>& list, const SelectedWidget& ref) {
    return std::ranges::find(list, ref) != list.end();
}

// The radio group a new radio button joins: the primary widget's field when it is one.
std::optional<ui::forms::ClickedRadioGroup> radio_group_of(
    std::span<const folionix::forms::Field> fields, const FieldSelection& selection) {
    if (!selection.primary) return std::nullopt;
    for (const folionix::forms::Field& f : fields) {
        if (f.name != selection.primary->field || f.kind != folionix::forms::FieldKind::Radio) {
            continue;
        }
        ui::forms::ClickedRadioGroup group{f.name, {}};
        for (const folionix::forms::Widget& w : f.widgets) {
            if (w.on_state) group.export_values.push_back(*w.on_state);
        }
        return group;
    }
    return std::nullopt;
}

void finish_band(FormEditState& state, std::span<const PageWidget> widgets, ScreenPoint end,
                 const ScreenRect& page) {
    state.snapshot.reset();
    // The band's list: what stays selected (a band with a modifier adds to the selection; one
    // without started from none), then each field it touches, once.
    std::vector<SelectedWidget> list;
    if (state.selection.primary) list.push_back(*state.selection.primary);
    list.insert(list.end(), state.selection.others.begin(), state.selection.others.end());
    const ScreenRect band = clamped_span(state.band_start, end, page);
    for (const PageWidget& w : widgets) {
        if (!touches(band, w.screen)) continue;
        const SelectedWidget ref = ref_of(w);
        if (!contains_ref(list, ref)) list.push_back(ref);
    }
    state.selection.pending = std::move(list);
    ui::forms::take_pending_request(state.selection);
}

std::optional<engine::EditOp> widget_rect_edit(const FormEditState& state, FormDrag drag,
                                               std::span<const PageWidget> widgets,
                                               const DrawnPage& drawn, ScreenPoint end,
                                               bool keep_ratio) {
    if (!state.selection.primary) return std::nullopt;
    const PageWidget* w = find_widget(widgets, *state.selection.primary);
    if (w == nullptr || distance(end, state.press) < 1) return std::nullopt;
    const ScreenRect moved =
        dragged_widget_rect(w->screen, drag, {state.corner_left, state.corner_top},
                            {end.x - state.press.x, end.y - state.press.y}, keep_ratio);
    const geom::Rect r = drawn.screen_to_page_rect(moved);
    engine::FieldPatch patch;
    patch.rect = engine::Rect{r.x0, r.y0, r.x1, r.y1};
    patch.widget = w->widget;
    return engine::EditOp{engine::EditOp::ChangeFieldProperties{w->field->name, std::move(patch)}};
}

void start_drag(FormEditState& state, FormDrag drag, std::uint64_t page, ScreenPoint press) {
    state.drag = drag;
    state.drag_page = page;
    state.press = press;
    state.band_start = press;
}

}  // namespace

ScreenRect dragged_widget_rect(const ScreenRect& rect, FormDrag drag, CornerHandle corner,
                               ScreenPoint offset, bool keep_ratio) {
    // The arrangement code's drag works in the same y-down terms: its "vertical" flag names the
    // edge with the smaller y, the top on the screen.
    const ui::forms::DragRecord record{static_cast<std::uint8_t>(drag), corner.left, corner.top};
    const std::array<float, 4> r = ui::forms::drag_rect(
        {rect.min.x, rect.min.y, rect.max.x, rect.max.y}, record, offset.x, offset.y, keep_ratio);
    return {{r[0], r[1]}, {r[2], r[3]}};
}

void select_widget(FieldSelection& selection, const SelectedWidget& widget, bool modifier) {
    // The page and the form-fields panel share one selection rule.
    ui::prepare::select_field(selection, widget, modifier);
}

std::optional<engine::EditOp> add_field_edit(const DrawnPage& drawn, std::uint8_t tool,
                                             ScreenPoint press, ScreenPoint end,
                                             std::span<const folionix::forms::Field> fields,
                                             const FieldSelection& selection) {
    if (tool >= default_field_sizes.size()) return std::nullopt;
    const std::optional<engine::NewField> kind =
        ui::forms::new_field_kind(tool, radio_group_of(fields, selection));
    if (!kind) return std::nullopt;
    const ScreenRect& page = drawn.placement.screen;
    ScreenRect r = clamped_span(press, end, page);
    if (r.width() < small_drag || r.height() < small_drag) {
        // The default size is laid out as the user sees the page, so that the field's top-left
        // corner is the click on a turned page or view too; it is kept inside the page.
        const float scale = screen_scale(drawn.placement);
        const float w = static_cast<float>(default_field_sizes[tool][0]) * scale;
        const float h = static_cast<float>(default_field_sizes[tool][1]) * scale;
        const float x = std::clamp(press.x, page.min.x, std::max(page.min.x, page.max.x - w));
        const float y = std::clamp(press.y, page.min.y, std::max(page.min.y, page.max.y - h));
        r = {{x, y}, {x + w, y + h}};
    }
    const geom::Rect pdf = drawn.screen_to_page_rect(r);
    engine::EditOp::AddField add;
    add.field = *kind;
    add.page = drawn.page;
    add.rect = engine::Rect{pdf.x0, pdf.y0, pdf.x1, pdf.y1};
    return engine::EditOp{std::move(add)};
}

void follow_form_editing(FormEditState& state, bool editing) {
    state.preparing = editing;
    if (!editing) state.drag = FormDrag::None;
}

FormEditOutcome form_editor_on_page(FormEditState& state, const FormEditPage& page,
                                    const CanvasInput& in) {
    FormEditOutcome out;
    // A band's release is seen for the frame it ended in.
    state.selection.released = false;
    if (!state.preparing) return out;
    if (state.wait_for_release) {
        if (in.any_button_down) return out;
        state.wait_for_release = false;
    }
    const DrawnPage& drawn = page.drawn;
    const ScreenRect& bounds = drawn.placement.screen;
    const std::vector<PageWidget> widgets = widgets_on_page(page.fields, drawn, true);

    // 1. The end of a drag on this page.
    if (state.drag != FormDrag::None && state.drag_page == drawn.page) {
        out.pointer_taken = true;
        if (!in.drag_stopped && in.any_button_down) {
            if (state.drag == FormDrag::Move) out.cursor = PointerShape::Move;
            if (state.drag == FormDrag::Resize) {
                out.cursor = corner_cursor(state.corner_left != 0, state.corner_top != 0);
            }
            if (state.drag == FormDrag::NewField) out.cursor = PointerShape::Crosshair;
            return out;
        }
        const FormDrag drag = std::exchange(state.drag, FormDrag::None);
        const ScreenPoint end = in.pointer.value_or(state.press);
        if (drag == FormDrag::Band) {
            finish_band(state, widgets, end, bounds);
        } else if (drag == FormDrag::NewField) {
            if (page.field_tool) {
                out.edit = add_field_edit(drawn, *page.field_tool, state.press, end, page.fields,
                                          state.selection);
                if (out.edit) {
                    state.pending_add_marker = page.fields.size();
                    out.field_added = true;
                }
            }
        } else {
            out.edit = widget_rect_edit(state, drag, widgets, drawn, end, in.modifiers.shift);
        }
        return out;
    }
    if (!in.pointer || !bounds.contains(*in.pointer) || !page.may_edit) return out;
    const ScreenPoint pointer = *in.pointer;
    const ScreenPoint press = in.press_origin.value_or(pointer);

    // 3. A field tool places a field: at once for a click, at the end of a drag.
    if (page.field_tool) {
        out.cursor = PointerShape::Crosshair;
        if (in.drag_started) {
            start_drag(state, FormDrag::NewField, drawn.page, press);
            out.pointer_taken = true;
        } else if (in.any_click()) {
            out.edit = add_field_edit(drawn, *page.field_tool, press, press, page.fields,
                                      state.selection);
            if (out.edit) {
                state.pending_add_marker = page.fields.size();
                out.field_added = true;
            }
            out.pointer_taken = true;
        }
        return out;
    }

    // 2. Picking, moving and resizing.
    const PageWidget* under = widget_at(widgets, pointer);
    if (in.secondary_clicked && under != nullptr) {
        const SelectedWidget ref = ref_of(*under);
        FieldSelection& s = state.selection;
        const auto listed = std::ranges::find(s.others, ref);
        if (listed != s.others.end()) {
            s.others.erase(listed);
            if (s.primary) s.others.push_back(*s.primary);
            s.primary = ref;
        } else if (!s.primary || *s.primary != ref) {
            s = FieldSelection{ref, {}};
        }
    }
    const PageWidget* primary =
        state.selection.primary ? find_widget(widgets, *state.selection.primary) : nullptr;
    const auto cursor_corner =
        primary != nullptr ? corner_hit(pointer, primary->screen) : std::nullopt;
    if (cursor_corner) out.cursor = corner_cursor(cursor_corner->left, cursor_corner->top);
    else if (under != nullptr) out.cursor = PointerShape::Move;

    const bool modifier = in.press_modifiers ? (in.press_modifiers->shift || in.press_modifiers->command ||
                                                in.press_modifiers->ctrl)
                                             : (in.modifiers.shift || in.modifiers.command ||
                                                in.modifiers.ctrl);
    if (in.drag_started) {
        out.pointer_taken = true;
        const auto corner =
            primary != nullptr ? corner_hit(press, primary->screen) : std::nullopt;
        const PageWidget* pressed = widget_at(widgets, press);
        if (corner) {
            start_drag(state, FormDrag::Resize, drawn.page, press);
            state.corner_left = corner->left;
            state.corner_top = corner->top;
        } else if (pressed != nullptr) {
            state.selection.primary = ref_of(*pressed);
            start_drag(state, FormDrag::Move, drawn.page, press);
        } else {
            state.snapshot = state.selection;
            if (!modifier) state.selection = {};
            start_drag(state, FormDrag::Band, drawn.page, press);
        }
        return out;
    }
    if (in.any_click() || in.double_clicked) {
        if (under != nullptr) {
            out.pointer_taken = true;
            if (in.double_clicked && !modifier) out.open_properties = true;
            else if (in.any_click()) select_widget(state.selection, ref_of(*under), modifier);
        } else if (!cursor_corner && in.any_click()) {
            state.selection = {};
        }
    }
    return out;
}

std::string_view short_field_name(std::string_view full_name) {
    const std::size_t dot = full_name.rfind('.');
    return dot == std::string_view::npos ? full_name : full_name.substr(dot + 1);
}

std::vector<FormWidgetLook> form_editor_looks(const FormEditState& state,
                                              std::span<const PageWidget> widgets,
                                              std::uint64_t page,
                                              std::optional<ScreenPoint> pointer, bool shift) {
    std::vector<FormWidgetLook> looks;
    const bool dragging = (state.drag == FormDrag::Move || state.drag == FormDrag::Resize) &&
                          state.drag_page == page && pointer;
    for (const PageWidget& w : widgets) {
        const SelectedWidget ref = ref_of(w);
        FormWidgetLook look{w.screen, state.selection.primary && *state.selection.primary == ref,
                            contains_ref(state.selection.others, ref)};
        if (dragging && look.primary) {
            look.rect = dragged_widget_rect(w.screen, state.drag,
                                            {state.corner_left, state.corner_top},
                                            {pointer->x - state.press.x, pointer->y - state.press.y},
                                            shift);
        }
        looks.push_back(look);
    }
    return looks;
}

float form_label_size(float zoom) {
    return std::clamp(9 * std::clamp(zoom, 0.5f, 3.0f), 7.0f, 13.0f);
}

ScreenRect field_label_box(const ScreenRect& widget, float text_width, float text_height,
                           const ScreenRect& page) {
    constexpr float margin = 6;
    constexpr float gap = 2;
    const float w = text_width + 2 * margin;
    const float h = text_height + 2 * margin;
    if (w <= widget.width() && h <= widget.height()) {
        const ScreenPoint c = widget.centre();
        return {{c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2}};
    }
    const float top = widget.min.y - gap - h >= page.min.y ? widget.min.y - gap - h
                                                           : widget.max.y + gap;
    return {{widget.min.x, top}, {widget.min.x + w, top + h}};
}

}  // namespace folionix::ui::canvas
