/*
 * Builds the rows of the field dialogs on Dear ImGui and the shared widget helpers. The value
 * controls keep nothing between frames: they read a value by reference, show it, write it back
 * when the user changes it and return true for that change. grid_label works only between
 * begin_grid and end_grid, and end_grid may be called only when begin_grid returned true. The hint
 * and multi-line fields edit a std::string in place through grow_string and then record themselves
 * for automation. The combo boxes show an out-of-range value as a nearby choice but leave the
 * value itself alone until one is picked.
 */
#include "ui/window/dialogs/fields/field_rows.hpp"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/field_props/field_rules.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

namespace folionix::ui::dialogs::field_rows {

namespace {

// Applies to text_field only; the hint and multi-line fields have no such limit and grow with
// their string.
constexpr std::size_t kTextLimit = 10000;

// Turns components from 0 to 1 into bytes by rounding: 0.5 gives 127.5 and so 128. Values outside
// the range are clamped, and a NaN or infinity becomes 0, since clamp would let a NaN through to
// lround.
std::array<std::uint8_t, 3> to_bytes(const std::array<double, 3>& colour) {
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double c = std::isfinite(colour[i]) ? std::clamp(colour[i], 0.0, 1.0) : 0.0;
        rgb[i] = static_cast<std::uint8_t>(std::lround(c * 255));
    }
    return rgb;
}

// Not an exact inverse of to_bytes: 0.5 becomes byte 128 and comes back as about 0.502. Callers
// therefore write the result back only after a change.
std::array<double, 3> from_bytes(const std::array<std::uint8_t, 3>& rgb) {
    return {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
}

// Dear ImGui calls this when the typed text needs another buffer size. UserData must be the same
// std::string whose data() was given to the input field.
int grow_string(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* target = static_cast<std::string*>(data->UserData);
        target->resize(static_cast<std::size_t>(data->BufTextLen));
        // resize may move the string's storage, so the toolkit has to be told the new address or
        // it would go on writing to the old one.
        data->Buf = target->data();
    }
    return 0;
}

// Records the text field just drawn so automation can find, focus and read it.
void record_text_field(ImGuiID id, std::string_view name, const std::string& text) {
    // Call this right after the field, before another item is drawn, because the active state is
    // asked of the last item.
    WidgetNode node;
    node.id = id;
    node.role = "TextInput";
    node.label = std::string(name);
    node.value = text;
    node.clickable = node.focusable = true;
    node.disabled = widgets::item_disabled();
    widgets::record_last_item(std::move(node), ImGui::IsItemActive());
}

}  // namespace

// Dear ImGui shows only what stands before "##". labelled("Delete", "item") ends in "##itemDelete"
// and labelled("Delete", "action") in "##actionDelete", so two buttons that read the same keep
// different ids.
std::string labelled(std::string_view english, std::string_view id) {
    std::string label(i18n::tr(english));
    label += "##";
    label += id;
    label += english;
    return label;
}

bool begin_grid(const char* id, float spacing_x, float spacing_y) {
    // Padding is added on both sides of a cell, so half the wanted spacing is pushed: 12 between
    // columns becomes 6 on each side.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(spacing_x / 2, spacing_y / 2));
    const bool open = ImGui::BeginTable(id, 2);
    if (!open) {
        // Undone here because the caller skips end_grid when the grid did not open.
        ImGui::PopStyleVar();
        return false;
    }
    // The label column is as wide as its widest label, and the controls share what is left.
    ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
    return true;
}

void end_grid() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

void grid_label(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

bool text_field(const char* id, std::string_view name, std::string& text, float width) {
    return widgets::limited_text_field(id, i18n::tr(name), text, kTextLimit, width);
}

bool hint_text_field(const char* id, std::string_view name, std::string_view hint,
                     std::string& text) {
    // Worked out before drawing, under the same id stack as the field, so a focus request can be
    // matched in time: SetKeyboardFocusHere acts on the next item drawn.
    const ImGuiID widget = ImGui::GetID(id);
    if (widgets::driver_focus_asked(widget))
        ImGui::SetKeyboardFocusHere();
    // The toolkit wants a null-terminated hint, which a string_view does not promise, hence the
    // copy.
    const std::string shown_hint(hint);
    // The size passed is capacity() + 1 because it includes the terminating zero. Text longer than
    // that goes through grow_string.
    const bool changed =
        ImGui::InputTextWithHint(id, shown_hint.c_str(), text.data(), text.capacity() + 1,
                                 ImGuiInputTextFlags_CallbackResize, grow_string, &text);
    record_text_field(widget, i18n::tr(name), text);
    return changed;
}

bool multiline_field(const char* id, std::string_view name, std::string& text, ImVec2 size,
                     std::string_view hint) {
    const ImGuiID widget = ImGui::GetID(id);
    if (widgets::driver_focus_asked(widget))
        ImGui::SetKeyboardFocusHere();
    const bool changed =
        ImGui::InputTextMultiline(id, text.data(), text.capacity() + 1, size,
                                  ImGuiInputTextFlags_CallbackResize, grow_string, &text);
    // The toolkit's multi-line field has no hint of its own: drawn over it while it is empty.
    if (text.empty() && !hint.empty() && !ImGui::IsItemActive()) {
        // The hint starts where typed text would, inside the frame padding. Drawing it on the
        // window's draw list adds no item, so the record below still refers to the field.
        const ImVec2 at = ImGui::GetItemRectMin();
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + padding.x, at.y + padding.y),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            hint.data(), hint.data() + hint.size());
    }
    record_text_field(widget, i18n::tr(name), text);
    return changed;
}

bool enter_pressed() {
    // The false turns key repeat off, so holding Enter down counts once.
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
}

bool checkbox_row(std::string_view english, bool& value) {
    return widgets::checkbox(labelled(english, "check").c_str(), &value);
}

bool flag_checkbox(std::string_view english, std::uint32_t& flags, std::uint32_t mask,
                   bool inverted) {
    // With inverted set, a clear bit shows as ticked and unticking the box sets the bit. The flags
    // word is written only after a click.
    bool ticked = field_props::flag_ticked(flags, mask, inverted);
    if (!widgets::checkbox(labelled(english, "flag").c_str(), &ticked))
        return false;
    field_props::set_flag(flags, mask, inverted, ticked);
    return true;
}

bool colour_row(const char* id, std::string_view name, std::array<double, 3>& colour) {
    std::array<std::uint8_t, 3> rgb = to_bytes(colour);
    if (!widgets::colour_button(id, i18n::tr(name), rgb))
        return false;
    colour = from_bytes(rgb);
    return true;
}

bool optional_colour_row(const char* id, std::optional<std::array<double, 3>>& colour) {
    // The two inner labels are fixed, so the caller's id must differ for each optional colour in
    // the same window.
    ImGui::PushID(id);
    bool changed = false;
    bool none = !colour.has_value();
    if (widgets::checkbox(labelled("No color", "").c_str(), &none)) {
        if (none)
            colour.reset();
        else
            colour = std::array<double, 3>{0, 0, 0};
        changed = true;
    }
    ImGui::SameLine();
    // Read after the check box, so unticking "No color" shows black in the same frame. An absent
    // colour also draws as black, but stays absent.
    std::array<std::uint8_t, 3> rgb = to_bytes(colour.value_or(std::array<double, 3>{0, 0, 0}));
    if (widgets::colour_button("##colour", {}, rgb)) {
        // Picking a colour while there was none stores it, and "No color" shows unticked from the
        // next frame.
        colour = from_bytes(rgb);
        changed = true;
    }
    ImGui::PopID();
    return changed;
}

bool clamped_combo(const char* id, std::string_view name,
                   std::span<const std::string_view> labels, std::uint8_t& value, float width,
                   bool (*choices)(std::uint8_t&)) {
    // labels must not be empty, or size() - 1 would wrap around. With 4 labels, a value of 9 shows
    // the label at index 3 while the value stays 9.
    const std::size_t shown = std::min<std::size_t>(value, labels.size() - 1);
    bool changed = false;
    if (widgets::begin_combo(id, i18n::tr(name), i18n::tr(labels[shown]), width)) {
        changed = choices ? choices(value) : widgets::label_combo_entries(labels, value);
        widgets::end_combo();
    }
    return changed;
}

bool alignment_choices(std::uint64_t& alignment) {
    bool changed = false;
    for (std::uint64_t i = 0; i < widgets::alignment_labels.size(); ++i) {
        const std::string entry = std::string(i18n::tr(widgets::alignment_labels[i])) + "##" +
                                  std::string(widgets::alignment_labels[i]);
        if (widgets::selectable(entry.c_str(), alignment == i)) {
            // Picking the entry that is already set returns false, so callers see true only for a
            // real change.
            changed = alignment != i;
            alignment = i;
        }
    }
    return changed;
}

bool alignment_combo(std::uint64_t& alignment) {
    // Clamps only what the closed box shows: 7 reads as "Right", yet the list marks nothing,
    // because it compares the real value.
    const std::size_t shown = std::min<std::uint64_t>(alignment, 2);
    bool changed = false;
    if (widgets::begin_combo("##field-alignment", i18n::tr("Alignment:"),
                             i18n::tr(widgets::alignment_labels[shown]), 160)) {
        changed = alignment_choices(alignment);
        widgets::end_combo();
    }
    return changed;
}

namespace {
// The position carries meaning: thickness_choice returns an index into this array, and picking
// entry i stores the width i + 1.
constexpr std::array<std::string_view, 3> kThicknessLabels{"Thin", "Medium", "Thick"};
}  // namespace

bool thickness_choices(double& width) {
    bool changed = false;
    for (std::size_t i = 0; i < kThicknessLabels.size(); ++i) {
        const double value = static_cast<double>(i + 1);
        // Only an exact width is marked: 1.5 from a document is shown as Medium but is none of
        // the three until one is picked.
        if (widgets::selectable(labelled(kThicknessLabels[i], "thickness").c_str(),
                                width == value)) {
            // For a width of 1.5, picking Medium stores 2 and reports a change; picking it again
            // reports none.
            changed = width != value;
            width = value;
        }
    }
    return changed;
}

bool thickness_combo(double& width) {
    bool changed = false;
    const std::string_view shown = kThicknessLabels[field_props::thickness_choice(width)];
    if (widgets::begin_combo("##line-thickness", i18n::tr("Line Thickness:"), i18n::tr(shown),
                             200)) {
        changed = thickness_choices(width);
        widgets::end_combo();
    }
    return changed;
}

bool action_delete_button() {
    return widgets::small_button(labelled("Delete", "action").c_str());
}

void option_item_menu(std::string_view text, std::size_t index,
                      std::optional<std::size_t>& remove, std::optional<std::size_t>& raise) {
    // The button labels are the same for each option, so the caller must push an id per row. The
    // two requests are only set here, never cleared, so one pair can serve a whole list.
    if (widgets::small_button(labelled("Delete", "item").c_str()))
        remove = index;
    // Asks about the last item drawn, so it has to stay between the Delete and Up buttons.
    if (ImGui::IsItemHovered())
        widgets::tooltip(
            i18n::fill_placeholders(i18n::tr("Delete {o}"), {{"o", std::string(text)}}));
    // The first item has nowhere to go up to: it shows Delete alone, which still lines up.
    if (index == 0)
        return;
    ImGui::SameLine();
    if (widgets::small_button(labelled("Up", "item").c_str()))
        raise = index;
}

}  // namespace folionix::ui::dialogs::field_rows
