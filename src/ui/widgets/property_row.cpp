/*
 * Builds the table rows of a dialog that edits one property across many fields, together with the
 * drop-downs and editors placed in them. A row opens with its tick box and an id scope, continues
 * in a child area for the editor, and closes with the "Mixed" cell, so the begin and end calls
 * must be paired in that order. Editors change the caller's value in place and most return whether
 * it changed. Closed boxes fall back to a known label when a stored value is out of range, without
 * altering that value.
 */
#include "ui/widgets/property_row.hpp"

#include <string>

#include "i18n/lookup.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

std::string_view alignment_text(std::uint64_t value) {
    // The test also guards the array index: 2 gives "Right", while 7 falls back to "Left".
    return value == 1 || value == 2 ? alignment_labels[value] : alignment_labels[0];
}

std::string_view yes_no_text(bool value) {
    return value ? "Yes" : "No";
}

std::string_view label_of(std::span<const std::string_view> labels, std::uint8_t value) {
    // Without this check front() would be called on an empty span, which is undefined. With three
    // labels, 2 gives the third and 9 the first.
    if (labels.empty())
        return {};
    return value < labels.size() ? labels[value] : labels.front();
}

void apply_cell(std::string_view label, bool& apply) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    const std::string tick = std::string(i18n::tr(label)) + "##apply";
    // Every row uses the same "##editor" id, so this scope keeps the rows apart. It stays open on
    // return, and mixed_cell pops it.
    ImGui::PushID(label.data(), label.data() + label.size());
    checkbox(tick.c_str(), &apply, 3);
    ImGui::TableNextColumn();
}

// The editor gets an area of its own, one line high, under the row's id: an editor wider than
// its cell is clipped there instead of drawing over the "Mixed" column. The area is part of the
// dialog for keyboard moves, and never scrolls by itself.
void begin_editor_area() {
    begin_child("##editor", ImVec2(0, ImGui::GetFrameHeight()), false,
                ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                    ImGuiWindowFlags_NavFlattened);
}

// Has to run before mixed_cell, whose PopID and column step belong to the table's window and not
// to the child area.
void end_editor_area() {
    end_child();
}

void mixed_cell(bool mixed) {
    // Closes the scope opened in apply_cell; calling one without the other unbalances ImGui's id
    // stack.
    ImGui::PopID();
    ImGui::TableNextColumn();
    // An empty cell keeps the column in place (a literal, so the text has an address to hash).
    label(mixed ? i18n::tr("Mixed") : std::string_view(""));
}

void property_row_begin(std::string_view label, bool& apply) {
    apply_cell(label, apply);
    begin_editor_area();
    // `apply` is read after the tick box was drawn, so ticking it enables the editor in the same
    // frame.
    ImGui::BeginDisabled(!apply);
}

// Undoes property_row_begin from the inside out: the disabled state was begun within the child
// area and must end there.
void property_row_end(bool mixed) {
    ImGui::EndDisabled();
    end_editor_area();
    mixed_cell(mixed);
}

bool points_field(const char* id, double& points, double max) {
    return drag_double(id, {}, points, 0.25f, 0, max, "%.2f pt");
}

bool char_limit_field(const char* id, std::uint64_t& limit) {
    return drag_u64(id, {}, limit, 0, max_char_limit, 0.25f);
}

bool alignment_combo(const char* id, std::uint64_t& alignment) {
    bool changed = false;
    if (begin_combo(id, {}, i18n::tr(alignment_text(alignment)))) {
        for (std::uint64_t i = 0; i < alignment_labels.size(); ++i) {
            const std::string entry = std::string(i18n::tr(alignment_labels[i])) + "##" +
                                      std::string(alignment_labels[i]);
            // Picking the entry already stored is not a change. A stored 7 shows "Left" when
            // closed but marks no entry in the list, so picking "Left" then stores 0 and does
            // report a change.
            if (selectable(entry.c_str(), alignment == i) && alignment != i) {
                alignment = i;
                changed = true;
            }
        }
        end_combo();
    }
    return changed;
}

bool yes_no_combo(std::string_view row_label, bool& value) {
    const std::string id = "##yes_no_" + std::string(row_label);
    bool changed = false;
    if (begin_combo(id.c_str(), row_label, i18n::tr(yes_no_text(value)))) {
        // Lists "Yes" before "No"; as with the alignment list, only a different choice counts as a
        // change.
        for (const bool option : {true, false}) {
            const std::string entry = std::string(i18n::tr(yes_no_text(option))) + "##" +
                                      std::string(yes_no_text(option));
            if (selectable(entry.c_str(), value == option) && value != option) {
                value = option;
                changed = true;
            }
        }
        end_combo();
    }
    return changed;
}

// Translated entries whose ids stay English, so the toolkit's memory survives a language change.
bool label_combo_entries(std::span<const std::string_view> labels, std::uint8_t& value) {
    bool changed = false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string entry = std::string(i18n::tr(labels[i])) + "##" + std::string(labels[i]);
        if (selectable(entry.c_str(), value == i) && value != i) {
            // The index is stored in one byte, so a list may have at most 256 labels.
            value = static_cast<std::uint8_t>(i);
            changed = true;
        }
    }
    return changed;
}

bool label_combo(const char* id, std::span<const std::string_view> labels, std::uint8_t& value,
                 bool (*choices)(std::uint8_t&)) {
    bool changed = false;
    if (begin_combo(id, {}, i18n::tr(label_of(labels, value)))) {
        // The list is opened and closed here, so `choices` should only draw entries, store the
        // pick and return whether it changed. The closed text was taken before the pick and
        // follows it on the next frame.
        changed = choices != nullptr ? choices(value) : label_combo_entries(labels, value);
        end_combo();
    }
    return changed;
}

// Ticking only clears `present` and keeps the channels, but unticking does not bring them back:
// {200, 10, 10} becomes absent with the same channels, then present as black.
OptionalColour with_no_colour(OptionalColour colour, bool none) {
    if (none)
        colour.present = false;
    else
        colour = OptionalColour{true, {0, 0, 0}};
    return colour;
}

bool optional_colour_editor(const char* id, OptionalColour& colour) {
    // Kept so that the result reflects the net change over both controls, not merely that one of
    // them was used.
    const OptionalColour before = colour;
    ImGui::PushID(id);
    ImGui::BeginGroup();
    bool none = !colour.present;
    const std::string tick = std::string(i18n::tr("No color")) + "##no_colour";
    if (checkbox(tick.c_str(), &none))
        colour = with_no_colour(colour, none);
    ImGui::SameLine();
    // Copied after the tick box has been handled, so unticking shows black on the button within
    // the same frame.
    std::array<std::uint8_t, 3> rgb = colour.rgb;
    if (colour_button("##colour", {}, rgb))
        colour = OptionalColour{true, rgb};
    ImGui::EndGroup();
    ImGui::PopID();
    return colour != before;
}

std::string_view font_closed_text(std::string_view display_name, std::uint8_t font) {
    return display_name.empty() ? label_of(font_labels, font) : display_name;
}

// The names are the fonts' own and stay as they are in every language; a name the caller gives
// (the selection's own font, "Mixed") is shown as given.
bool font_combo(const char* id, std::string_view display_name, std::uint8_t& font) {
    bool changed = false;
    // A non-empty name wins over the stored index, so after a pick the closed box changes only
    // once the caller passes another name.
    const std::string_view closed = font_closed_text(display_name, font);
    if (begin_combo(id, {}, closed)) {
        changed = field_props::font_choices(font);
        end_combo();
    }
    return changed;
}

}  // namespace folionix::ui::widgets

namespace folionix::ui::field_props {

using widgets::button_style_labels;
using widgets::font_labels;
using widgets::label_combo_entries;
using widgets::line_style_labels;
using widgets::selectable;

bool font_choices(std::uint8_t& font) {
    bool changed = false;
    for (std::size_t i = 0; i < font_labels.size(); ++i) {
        const std::string entry = std::string(font_labels[i]) + "##" + std::string(font_labels[i]);
        // With an index past the end of the list no entry is marked, and picking any of them
        // counts as a change.
        if (selectable(entry.c_str(), font == i) && font != i) {
            font = static_cast<std::uint8_t>(i);
            changed = true;
        }
    }
    return changed;
}

// Shares its signature with the `choices` parameter of label_combo, so it can be passed there
// directly.
bool border_style_choices(std::uint8_t& style) {
    return label_combo_entries(line_style_labels, style);
}

bool check_style_choices(std::uint8_t& style) {
    return label_combo_entries(button_style_labels, style);
}

}  // namespace folionix::ui::field_props

namespace folionix::ui::forms {

void yes_no_property_row(std::string_view label, bool& value, bool mixed, bool& apply,
                         const std::function<void()>& choice) {
    widgets::property_row_begin(label, apply);
    // A supplied `choice` replaces the built-in drop-down and must update the value itself, since
    // `value` is not touched on that path. Either way the editor runs between begin and end, and
    // so is disabled while the row is unticked.
    if (choice)
        choice();
    else
        widgets::yes_no_combo(label, value);
    widgets::property_row_end(mixed);
}

}  // namespace folionix::ui::forms
