/*
 * Runs the inline editors of choice fields, one call per frame while an editor is open. Both
 * editors put a changed value into the tab's queued edit themselves and report through
 * `ChoiceEditorStep` whether to close, commit or move to another field. Input is checked in a
 * fixed order and the first match ends the frame's work: in the combo box a pick, Escape, Tab,
 * then a press outside; in the list box Escape and Tab come before the arrows.
 */
#include "ui/window/overlays/choice_overlay.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/overlays/field_navigation.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/choice_options_list.hpp"
#include "ui/window/overlays/field_popups.hpp"

namespace folionix::ui::canvas {

namespace {

// True only in the frame the left button goes down, so a drag that began on the widget and left it
// does not count.
bool pressed_outside(const ScreenRect& widget) {
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return false;
    const ImVec2 p = ImGui::GetIO().MousePos;
    return !widget.contains({p.x, p.y});
}

// Key repeat is off, so a held Tab moves one field, not one per repeat.
std::uint8_t navigation_keys() {
    if (!ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab), false)) return 2;
    return ImGui::GetIO().KeyShift ? 0 : 1;
}

// The list shows a single current value: of several selected ones the last is taken, and with none
// the value keeps its default. An option without display text is shown by its export value.
widgets::ChoiceField choice_field(const folionix::forms::Field& field) {
    widgets::ChoiceField out;
    out.full_name = field.name;
    if (!field.value.empty()) out.value = field.value.back();
    for (const folionix::forms::ChoiceOption& o : field.options) {
        out.options.push_back({o.export_value, o.display.empty() ? o.export_value : o.display});
    }
    return out;
}

}  // namespace

ChoiceEditorStep combo_editor(DocumentTab& tab, const folionix::forms::Field& field,
                              const ScreenRect& widget) {
    ChoiceEditorStep step;
    FloatingArea area;
    area.id = fmt::format("##form-choices-{}", tab.document_id);
    // A small fixed gap: a gap that grew with the zoom left the list far from a magnified box.
    area.position = ImVec2(widget.min.x, widget.max.y + 2);
    forms_ui::ChoicesPick pick;
    const AreaResponse shown = show_popup_area(area, [&] {
        forms_ui::choices_popup_body(widget.width(), choice_field(field),
                                     theme::palette().text_muted, pick);
    });
    // A reference, so the move into the queue below takes the edit out of `pick` itself.
    std::optional<engine::EditOp>& chosen_edit = pick.edit;
    const bool chosen = pick.chosen;
    // By the area's rectangle: the list's own scrolling child is a window of its own.
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const bool on_list = mouse.x >= shown.min.x && mouse.x < shown.max.x &&
                         mouse.y >= shown.min.y && mouse.y < shown.max.y;
    if (chosen) {
        // Choosing the value the field already holds changes nothing.
        const auto* fill = chosen_edit ? std::get_if<engine::EditOp::FillField>(&chosen_edit->data)
                                       : nullptr;
        const auto* choice =
            fill ? std::get_if<engine::FieldValue::Choice>(&fill->value.value) : nullptr;
        // The whole selection is compared: a field holding two values differs from a pick of one
        // of them, and that pick is queued.
        const bool same = choice != nullptr && choice->selected == field.value;
        if (!same && chosen_edit) replace_queued_edit(tab, std::move(*chosen_edit));
        step.close = true;
        return step;
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        step.close = true;
        return step;
    }
    step.tab = navigation_keys();
    if (step.tab != 2) return step;
    // The list lies outside the widget, so without the `on_list` test a press on its scrollbar
    // would close it. This is the one way out that asks for a commit; Escape closes without it.
    if (!on_list && pressed_outside(widget)) {
        step.commit = true;
        step.close = true;
    }
    return step;
}

ChoiceEditorStep list_box_editor(DocumentTab& tab, const folionix::forms::Field& field,
                                 const ScreenRect& widget) {
    ChoiceEditorStep step;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        step.close = true;
        return step;
    }
    step.tab = navigation_keys();
    if (step.tab != 2) return step;
    const bool up = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow));
    const bool down = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow));
    // Up and Down pressed in the same frame cancel out. Unlike Tab, the arrows repeat while held.
    if (up != down) {
        if (auto edit = list_box_step(field, up)) replace_queued_edit(tab, std::move(*edit));
    }
    if (pressed_outside(widget)) step.close = true;
    return step;
}

}  // namespace folionix::ui::canvas
