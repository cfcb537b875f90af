/*
 * Draws the page-range row, a text field and a button that opens a menu of page sets, and reports
 * what the user did. The typed text lives in the caller's string, which the toolkit edits in place
 * through range_text_callback. A commit is reported when the field loses focus, a menu choice as a
 * page list built by pages_of. Field, button and menu are also recorded as widget nodes, under ids
 * that must agree with those used for focus and clicks. Only whether the menu was open is
 * remembered between frames, in the toolkit's storage.
 */
#include "ui/page_range/selector.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "engine/output/page_filter.hpp"
#include "i18n/lookup.hpp"
#include "ui/frame/title_row_rules.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::page_range {

// The field gives up room for the button but never shrinks below its minimum, so in a very narrow
// area the row is wider than the space available.
float field_width(float available) {
    return std::max(available - button_reserve, min_field_width);
}

std::string hint_text(std::uint64_t current_page) {
    // Pages count from 1 for the user; the largest value is shown as it is, since adding 1 would
    // wrap to 0.
    const std::uint64_t shown =
        current_page == std::numeric_limits<std::uint64_t>::max() ? current_page : current_page + 1;
    return fmt::format("{}", shown);
}

// Losing focus is what commits the text, except when Escape ended the edit or the area is
// disabled.
bool commit_reported(bool area_enabled, bool escape_pressed, bool had_focus, bool has_focus) {
    return area_enabled && !escape_pressed && had_focus && !has_focus;
}

// Gives the byte length of the first `limit` characters, so that a cut never splits a UTF-8
// sequence. For "aéb" (4 bytes) and a limit of 2, the start of "b" is met at byte 3 with two
// characters counted, and 3 is returned.
std::size_t prefix_bytes(std::string_view text, std::size_t limit) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every byte but a continuation byte starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
            // Tested at the start of the next character, so the continuation bytes of the last
            // kept one are included.
            if (chars == limit) {
                return i;
            }
            ++chars;
        }
    }
    return text.size();
}

std::vector<std::uint64_t> pages_of(PageSet set, const MenuSource& source) {
    if (set == PageSet::None) {
        return {};
    }
    std::vector<std::uint64_t> indices(source.page_count);
    std::iota(indices.begin(), indices.end(), std::uint64_t{0});
    // At most one of the two filters is set; a set the switch does not name passes both as 0.
    std::uint8_t parity = 0;
    std::uint8_t orientation = 0;
    switch (set) {
        case PageSet::Even:
            parity = 1;
            break;
        case PageSet::Odd:
            parity = 2;
            break;
        case PageSet::Landscape:
            orientation = 1;
            break;
        case PageSet::Portrait:
            orientation = 2;
            break;
        default:
            break;
    }
    return engine::filter_pages(source.pages, indices, parity, orientation);
}

}  // namespace folionix::ui::page_range

namespace folionix::ui::pages {

std::optional<std::vector<std::uint64_t>> page_subset_menu(const page_range::MenuSource& source) {
    std::optional<std::vector<std::uint64_t>> picked;
    for (const page_range::PageSetEntry& entry : page_range::page_set_entries) {
        const std::string label(i18n::tr(entry.label));
        // The id comes from the set and not only from the label, so two sets with the same
        // translated label stay separate buttons.
        ImGui::PushID(static_cast<int>(entry.set));
        if (widgets::button(label.c_str())) {
            // An empty list is a real choice here (the None set); only an unset result means that
            // no button was pressed.
            picked = page_range::pages_of(entry.set, source);
        }
        ImGui::PopID();
    }
    return picked;
}

}  // namespace folionix::ui::pages

namespace folionix::ui::page_range {

namespace {

// Grows the bound string and keeps it within the character limit after every edit.
int range_text_callback(ImGuiInputTextCallbackData* data) {
    // The toolkit writes straight into the string's buffer. Resizing may move that buffer, so Buf
    // has to be pointed at the new one.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        const std::string_view current(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::size_t keep = prefix_bytes(current, max_range_chars);
        if (keep < current.size()) {
            // The limit counts characters while the toolkit counts bytes, hence the conversion
            // above. DeleteChars also corrects the toolkit's text length and cursor.
            data->DeleteChars(static_cast<int>(keep), static_cast<int>(current.size() - keep));
        }
    }
    return 0;
}

}  // namespace

// Computes the id the text field gets in selector, which needs the same override id and the same
// "##range" label there.
ImGuiID field_input_id(ImGuiID field_id) {
    ImGui::PushOverrideID(field_id);
    const ImGuiID id = ImGui::GetID("##range");
    ImGui::PopID();
    return id;
}

// `committed` and `menu_choice` are outputs written anew in each call, so the caller has to act on
// them in the same frame.
void selector(std::string& range_text, ImGuiID field_id, std::uint64_t current_page,
              bool& committed, bool escape_pressed,
              std::optional<std::vector<std::uint64_t>>& menu_choice, const MenuSource& source,
              IconPainter paint_icon) {
    const bool area_enabled = !widgets::item_disabled();
    const std::string hint = hint_text(current_page);
    const std::string field_label(i18n::tr("Selected pages"));

    const ImGuiID input_id = field_input_id(field_id);
    ImGui::PushOverrideID(field_id);
    // The focus request applies to the next widget, so it has to come before the field is
    // submitted.
    if (widgets::driver_focus_asked(input_id)) {
        ImGui::SetKeyboardFocusHere();
    }
    ImGui::SetNextItemWidth(field_width(ImGui::GetContentRegionAvail().x));
    // The size passed includes the terminating zero, for which a std::string keeps room beyond its
    // capacity.
    ImGui::InputTextWithHint("##range", hint.c_str(), range_text.data(), range_text.capacity() + 1,
                             ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackEdit,
                             range_text_callback, &range_text);
    // The toolkit tracks focus across frames: deactivated means active last frame, not now.
    const bool lost_focus = ImGui::IsItemDeactivated();
    {
        WidgetNode node;
        node.id = input_id;
        node.role = "TextInput";
        node.disabled = !area_enabled;
        node.clickable = node.focusable = true;
        node.label = field_label;
        node.value = range_text;
        widgets::record_last_item(std::move(node), ImGui::IsItemActive());
    }
    // IsItemDeactivated already reports the change from active to inactive, so it stands for "had
    // focus" and the present focus is passed as false.
    committed = commit_reported(area_enabled, escape_pressed, lost_focus, false);
    ImGui::PopID();

    ImGui::SameLine();
    const std::string tooltip(i18n::tr("Select pages"));
    // Taken before the same text is pushed: this is the id of the scope around "##chevron", and it
    // serves for the node, the driver's clicks and the stored menu state.
    const ImGuiID button_id = ImGui::GetID("page-set-button");
    ImGui::PushID("page-set-button");
    const bool pressed =
        ImGui::InvisibleButton("##chevron", ImVec2(menu_button_size, menu_button_size));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    const bool held = ImGui::IsItemActive();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const theme::Palette colours = theme::palette();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (held || hovered) {
        painter->AddRectFilled(
            min, max, theme::packed(held ? colours.pressed_bg : colours.hover_bg), colours.radius);
    }
    // Without a painter the button still works, only without its icon.
    if (paint_icon != nullptr) {
        paint_icon(*painter, min, max, "chevron-down", frame::icon_side_in_button(menu_button_size, 0),
                   theme::packed(colours.icon));
    }
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        widgets::tooltip(tooltip);
    }
    {
        WidgetNode node;
        node.id = button_id;
        node.role = "Button";
        node.disabled = !area_enabled;
        node.clickable = node.focusable = true;
        node.label = tooltip;
        widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    }
    // A click from the driver is checked against the disabled state here, apart from the button's
    // own press.
    const bool toggle = pressed || (widgets::driver_clicked(button_id) && area_enabled);

    // The menu hangs below the button and toggles with each press of it.
    const char* const popup = "page-set-menu";
    // A press on the button while the menu is open is also a click outside the menu, which the
    // toolkit answers by closing it before the button reports the press; whether the menu was
    // open in the previous frame decides between opening and closing.
    ImGuiStorage& toolkit_memory = *ImGui::GetStateStorage();
    if (toggle) {
        // Open in the last frame means this press closes the menu. It may be closed already, so it
        // is closed here only if it is still open, as it can be after a driver's click.
        if (toolkit_memory.GetBool(button_id, false)) {
            if (ImGui::IsPopupOpen(popup)) {
                ImGui::ClosePopupToLevel(GImGui->BeginPopupStack.Size, true);
            }
        } else {
            // The position applies to the next window begun, which is the menu: its top left
            // corner meets the button's bottom left.
            ImGui::SetNextWindowPos(ImVec2(min.x, max.y));
            ImGui::OpenPopup(popup);
        }
    }
    menu_choice.reset();
    if (ImGui::BeginPopup(popup)) {
        WidgetNode menu;
        menu.id = ImGui::GetCurrentWindow()->ID;
        menu.role = "Menu";
        menu.label = tooltip;
        widgets::registry().open_container(std::move(menu));
        menu_choice = pages::page_subset_menu(source);
        // Tests for a choice, not for pages, so picking the empty set closes the menu too.
        if (menu_choice.has_value()) {
            ImGui::CloseCurrentPopup();
        }
        widgets::registry().close_container();
        ImGui::EndPopup();
    }
    // Stored last, after any opening, closing or choice above, so the next press sees the state in
    // which this frame ended.
    toolkit_memory.SetBool(button_id, ImGui::IsPopupOpen(popup));
}

}  // namespace folionix::ui::page_range
