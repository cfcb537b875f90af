/*
 * Draws the dialog for creating or editing a link and reports which button was pressed. The
 * appearance rows and then the action rows edit the LinkDialogState in place, and only afterwards
 * is the state checked to decide whether OK is enabled, so the check sees this frame's edits.
 * Nothing is applied to a document here: the caller gets the presses and acts on them. The helpers
 * in the first namespace are borrowed by the row functions in the second.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "engine/session/open_document.hpp"
#include "ui/dialogs/link_dialog.hpp"
#include "ui/dialogs/marks_records.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/row_layouts.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// "Create Link" and "Link Properties": the link's look and what it does.
namespace folionix::ui::dialogs {

namespace {

using links::HighlightStyle;
using links::LinkAppearance;
using links::LinkDialogState;

constexpr float link_label_column = 120;

std::string link_tr_id(std::string_view english, std::string_view id) {
    return std::string(i18n::tr(english)) + "##" + std::string(id);
}

void link_grid_label(std::string_view english) {
    // Needs an open two-column table. It leaves the cursor in the control column with a width set,
    // and that width lasts for one item, so the row's control must come straight after this call.
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(200);
}

template <std::size_t N>
void link_choices(const char* id, std::string_view name, std::string_view shown,
             const std::array<std::string_view, N>& labels, auto&& chosen) {
    // `shown` stays in English for the comparison with the labels below and is translated only for
    // display. Passing a translated text would leave no entry marked. A closed list returns here
    // because end_combo may only follow a list that opened.
    if (!widgets::begin_combo(id, name, i18n::tr(shown)))
        return;
    for (std::size_t i = 0; i < N; ++i) {
        // `chosen` also runs when the marked entry is clicked again, so the callbacks must
        // tolerate storing a value a second time.
        if (widgets::selectable(link_tr_id(labels[i], id).c_str(), labels[i] == shown))
            chosen(i);
    }
    widgets::end_combo();
}

}  // namespace
}  // namespace folionix::ui::dialogs

// The rows of the link dialog's appearance grid and of its action.
namespace folionix::ui::link_ui {
namespace {

using dialogs::link_choices;
using dialogs::link_grid_label;
using dialogs::link_label_column;
using dialogs::link_tr_id;
using dialogs::message;
using links::HighlightStyle;
using links::LinkAppearance;
using links::LinkDialogState;

void link_type_choices(LinkAppearance& look) {
    link_grid_label("Link Type:");
    constexpr std::array<std::string_view, 2> types{"Visible Rectangle", "Invisible Rectangle"};
    // Index 0 is the visible kind, both when reading and when storing. appearance_rows tests
    // `look.visible` after this row, so a pick shows or hides the line rows in the same frame.
    link_choices("##link_type", "Link Type:", types[look.visible ? 0 : 1], types,
            [&](std::size_t i) { look.visible = i == 0; });
}

void highlight_choices(LinkAppearance& look) {
    link_grid_label("Highlight Style:");
    constexpr std::array<std::string_view, 4> highlights{"None", "Invert", "Outline", "Inset"};
    // The labels must follow the order of the HighlightStyle values, since the index is cast both
    // ways. A value above 3 is shown as "Inset" but is not rewritten until something is picked.
    link_choices("##link_highlight", "Highlight Style:",
            highlights[std::min<std::size_t>(static_cast<std::size_t>(look.highlight), 3)], highlights,
            [&](std::size_t i) { look.highlight = static_cast<HighlightStyle>(i); });
}

void thickness_choices(LinkAppearance& look) {
    link_grid_label("Line Thickness:");
    constexpr std::array<std::string_view, 3> widths{"Thin", "Medium", "Thick"};
    // Picking stores a whole width: Thin 1, Medium 2, Thick 3. A width between these steps is kept
    // until an entry is clicked, even the one already shown.
    link_choices("##link_thickness", "Line Thickness:", links::thickness_label(look.width), widths,
            [&](std::size_t i) { look.width = static_cast<double>(i + 1); });
}

void line_style_choices(LinkAppearance& look) {
    link_grid_label("Line Style:");
    constexpr std::array<std::string_view, 3> styles{"Solid", "Dashed", "Underline"};
    // One style at a time: a link read as both dashed and underlined stays dashed only.
    const std::string_view shown = links::line_style_label(look);
    // The label is turned back into its index: "Dashed" gives 1, which sets dashed and clears
    // underline below. A label not in the list gives 3, which clears both flags. The flags are
    // written on each draw of this row, not only after a pick.
    auto style = static_cast<std::size_t>(std::ranges::find(styles, shown) - styles.begin());
    link_choices("##link_style", "Line Style:", shown, styles,
            [&](std::size_t i) { style = i; });
    look.dashed = style == 1;
    look.underline = style == 2;
}

void link_colour_row(LinkAppearance& look) {
    link_grid_label("Color:");
    std::array<std::uint8_t, 3> rgb{};
    // Clamping before the cast keeps the result within a byte: 1.2 becomes 255 and -0.1 becomes 0,
    // while 0.5 gives 127.5 and rounds to 128.
    for (std::size_t i = 0; i < 3; ++i)
        rgb[i] = static_cast<std::uint8_t>(std::lround(std::clamp(look.color[i], 0.0, 1.0) * 255));
    // The bytes are written back only after a change. Doing it on each frame would turn an
    // untouched 0.5 into 128 / 255, about 0.502.
    if (widgets::colour_button("##link_colour", "Color:", rgb)) {
        for (std::size_t i = 0; i < 3; ++i)
            look.color[i] = rgb[i] / 255.0;
    }
}

void appearance_rows(LinkAppearance& look) {
    // A table spaces its cells by their padding: 12 points between the columns, 8 between rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));
    // EndTable may only follow a BeginTable that returned true, but the pushed style has to be
    // popped on both paths.
    if (!ImGui::BeginTable("link-appearance", 2, ImGuiTableFlags_None)) {
        ImGui::PopStyleVar();
        return;
    }
    ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed, link_label_column);
    ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
    link_type_choices(look);
    highlight_choices(look);
    // Hiding these rows leaves width, style and colour as they are, so switching back to a visible
    // rectangle brings the earlier look back.
    if (look.visible) {
        thickness_choices(look);
        line_style_choices(look);
        link_colour_row(look);
    }
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

// The address box under "Open a web page", 24 points in and enabled only while it is chosen.
void web_address_field(std::string& address, bool enabled) {
    ImGui::Indent(24);
    widgets::enabled_group(enabled, [&] {
        widgets::horizontal_row([&] {
            ImGui::SetNextItemWidth(360);
            widgets::input_text_mended("##link_address", i18n::tr("Web address"), address,
                                       links::without_doubled_preset, "https://www.example.com");
        });
    });
    ImGui::Unindent(24);
}

// "Page", the page number (1 to the page count) and "of {name}" under "Go to a page view".
void target_page_row(std::uint64_t& target_page, std::uint64_t page_count, bool enabled) {
    ImGui::Indent(24);
    widgets::enabled_group(enabled, [&] {
        widgets::horizontal_row([&] {
            widgets::label(i18n::tr("Page"));
            ImGui::SameLine();
            ImGui::SetNextItemWidth(70);
            // A count of 0 is treated as one page, because std::clamp needs an upper bound no
            // lower than the lower one. In an 8-page document a target of 12 becomes 8, and a
            // target of 0 becomes 1. The clamp corrects the stored value itself, not just what is
            // shown.
            const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
            target_page = std::clamp<std::uint64_t>(target_page, 1, last);
            widgets::drag_u64("##link_target_page", "Page", target_page, 1, last);
            ImGui::SameLine();
            widgets::label(
                i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", std::to_string(last)}}));
        });
    });
    ImGui::Unindent(24);
}

void link_action_rows(LinkDialogState& s, std::uint64_t page_count, const theme::Palette& p) {
    // The early return leaves the web and page choices undrawn, so nothing below can alter them
    // while the action is being kept.
    if (s.keep_action) {
        message(i18n::tr("The existing action will be preserved."), theme::rgba(p.text_muted));
        return;
    }
    // One bool drives both buttons, so they cannot both be the stored choice. A click here enables
    // the address box on the same frame; a click on the page button comes after that box is drawn,
    // so the box greys out on the next one.
    if (widgets::radio_button(link_tr_id("Open a web page", "link_web").c_str(), s.web_choice))
        s.web_choice = true;
    web_address_field(s.web_address, s.web_choice);
    if (widgets::radio_button(link_tr_id("Go to a page view", "link_page").c_str(), !s.web_choice))
        s.web_choice = false;
    target_page_row(s.target_page, page_count, !s.web_choice);
    if (s.web_choice) {
        // Checked after the box has been drawn, so the message fits the text as just typed. It is
        // left out while the page choice is active, when the address does not matter.
        if (const auto problem = links::address_problem(s.web_address))
            message(*problem, theme::rgba(p.text_secondary));
    }
}

}  // namespace
}  // namespace folionix::ui::link_ui

namespace folionix::ui::dialogs {

void confirm_buttons(bool can_confirm, bool& confirmed, bool& cancelled) {
    std::array<RowButton, 2> buttons{RowButton{"OK"}, RowButton{"Cancel"}};
    buttons[0].enabled = can_confirm;
    if (const auto clicked = button_row(buttons)) {
        // The outputs are only ever set to true, never cleared, so the caller must pass them in as
        // false. Index 0 counts only while confirming is allowed, whatever the button row reports;
        // Cancel has no such condition.
        if (*clicked == 0 && can_confirm)
            confirmed = true;
        else if (*clicked == 1)
            cancelled = true;
    }
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::link_ui {

dialogs::LinkDialogPresses link_dialog(links::LinkDialogState& s, std::uint64_t page_count,
                                       const theme::Palette& p) {
    using namespace ui::dialogs;
    dialog_title(s.editing ? "Link Properties" : "Create Link");
    widgets::section_heading("Link Appearance");
    appearance_rows(s.appearance);
    gap(8);
    widgets::section_heading("Link Action");
    link_action_rows(s, page_count, p);
    gap(12);
    LinkDialogPresses pressed;
    confirm_buttons(links::link_valid(s), pressed.ok, pressed.cancel);
    return pressed;
}

}  // namespace folionix::ui::link_ui
