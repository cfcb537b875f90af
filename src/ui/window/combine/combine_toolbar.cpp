/*
 * Draws the combine workspace's toolbar anew each frame as a row of button groups that wraps when
 * the window is narrow. The groups turn clicks into effects by different routes: adding files
 * calls the file functions directly, undo and redo run named commands, the view buttons write the
 * stored setting, and the selection and expand buttons leave a request in the `WorkspaceFrame` for
 * its owner to act on. What is enabled comes mostly from one `ToolbarStates` taken before the
 * first group. Groups are laid out relative to the item before them, so their order matters.
 */
#include "ui/window/combine/combine_toolbar.hpp"

#include <imgui.h>

#include <string>
#include <vector>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/combine/toolbar_rules.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/combine/page_size_control.hpp"
#include "ui/window/combine/split_pill.hpp"
#include "ui/window/combine/tool_button.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/pill_icon_button.hpp"

namespace folionix::ui::combine {

namespace {

constexpr float kToolbarGap = 6;
constexpr float kToolbarRowHeight = 30;
constexpr const char* kAddMenu = "##combine-add-files";
constexpr const char* kDocumentsMenu = "##combine-open-documents";

// Before a group: a new row when the room left is less than `needed`, else a thin line between
// this group and the one before.
void next_group(float needed, float right) {
    // Puts the cursor right after the last item, with no gap, so the room left is measured from
    // there. With `right` at 800 and that item ending at 700, a group needing 148 wraps and one
    // needing 76 stays.
    ImGui::SameLine(0, 0);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    if (right - at.x < needed) {
        // Since `SameLine` took up the row again, this only ends it; no blank row appears.
        ImGui::NewLine();
        return;
    }
    const float x = at.x + 4;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, at.y + 4), ImVec2(x, at.y + 26),
                                        theme::packed(theme::palette().separator), 1);
    // Counts from the last item again, not from the line, which is painted and takes no space: 4
    // points before the line, 6 after it.
    ImGui::SameLine(0, 10);
}

// A menu entry of an icon and a label, the icon in the label's colour before it.
bool icon_menu_item(std::string_view icon, std::string_view label) {
    // Taken before the indent, so the 15-point icon lands in the 22 points the indent leaves free.
    // It is painted after the entry because its centring needs the entry's height.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Indent(22);
    const bool clicked = widgets::menu_item(std::string(label).c_str());
    ImGui::Unindent(22);
    const float line = ImGui::GetItemRectSize().y;
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(at.x, at.y + (line - 15) / 2),
                      ImVec2(at.x + 15, at.y + (line + 15) / 2), icon, 15,
                      ImGui::GetColorU32(ImGuiCol_Text));
    return clicked;
}

// Refers to the item submitted last, so it has to follow its entry directly. `english` is the
// untranslated text.
void hover_tip(std::string_view english) {
    if (ImGui::IsItemHovered())
        widgets::tooltip(std::string(i18n::tr(english)).c_str());
}

void add_files_menu(AppCore& app) {
    // An item without height that keeps the menu at least 220 points wide.
    ImGui::Dummy(ImVec2(220, 0));
    if (icon_menu_item("file-plus", i18n::tr("Add files…")))
        files::pick_combine_files(app.whole());
    if (icon_menu_item("folder", i18n::tr("Add folder…")))
        files::pick_combine_folder(app.whole(), false);
    hover_tip("Every PDF, image and text file in the folder");
    if (icon_menu_item("folder-open", i18n::tr("Add folder and subfolders…")))
        files::pick_combine_folder(app.whole(), true);
    hover_tip("Every PDF, image and text file in the folder and the folders inside it");
}

// (tab index, title) of every tab showing an open document, in tab order.
std::vector<std::pair<std::size_t, std::string>> open_documents(const AppCore& app) {
    std::vector<std::pair<std::size_t, std::string>> documents;
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (std::optional<std::string> title = app.tab_title(i))
            documents.emplace_back(i, std::move(*title));
    }
    return documents;
}

void open_documents_menu(AppCore& app,
                         const std::vector<std::pair<std::size_t, std::string>>& documents) {
    // With a single document this entry would do the same as the document's own.
    if (documents.size() >= 2 && widgets::menu_item(i18n::tr("All open documents").data())) {
        std::vector<std::size_t> all;
        for (const auto& [tab, title] : documents)
            all.push_back(tab);
        files::add_open_documents(app.whole(), all);
    }
    for (const auto& [tab, title] : documents) {
        // The tab index after `##` isn't drawn but is part of the entry's ID, which keeps two
        // documents with the same title apart.
        const std::string label = bidi::as_drawn(title) + "##tab" + std::to_string(tab);
        if (widgets::spoken_menu_item(label.c_str(), title))
            files::add_open_documents(app.whole(), {tab});
    }
}

// A button's menu, placed under it; a click elsewhere, the button too, closes it.
void menu_under_button(bool clicked, const char* popup) {
    if (clicked && !ImGui::IsPopupOpen(popup))
        ImGui::OpenPopup(popup);
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y + 2),
                            ImGuiCond_Appearing);
}

void add_group(AppCore& app) {
    const SplitPillClicks add = split_pill("plus", i18n::tr("Add files…"),
                                           i18n::tr("More ways to add files"));
    if (add.main)
        files::pick_combine_files(app.whole());
    menu_under_button(add.more, kAddMenu);
    if (ImGui::BeginPopup(kAddMenu)) {
        add_files_menu(app);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    // Gathered once per frame, so the button's enabled state and the menu's tab indices come from
    // the same list.
    const auto documents = open_documents(app);
    const bool clicked =
        widgets::gated_pill_icon_button(!documents.empty(), "file-plus", "Add open documents", false);
    // A disabled item doesn't count as hovered without this flag, and the reason is needed just
    // then.
    if (documents.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        widgets::tooltip(i18n::tr("No documents are open"));
    menu_under_button(clicked, kDocumentsMenu);
    if (ImGui::BeginPopup(kDocumentsMenu)) {
        open_documents_menu(app, documents);
        ImGui::EndPopup();
    }
}

// `frame.action` holds one request; a later assignment in the same frame replaces it.
void selection_group(const ToolbarStates& states, WorkspaceFrame& frame) {
    if (tool_button(states.move_up, "chevron-up", "Move up", "Select a file first"))
        frame.action = action::MoveUp{};
    ImGui::SameLine();
    if (tool_button(states.move_down, "chevron-down", "Move down", "Select a file first"))
        frame.action = action::MoveDown{};
    ImGui::SameLine();
    if (tool_button(states.remove, "trash-2", states.remove_tooltip, "Select a file first"))
        frame.action = action::Remove{};
    ImGui::SameLine();
    if (tool_button(states.unlock, "lock-open", "Unlock…",
                    "Select a password-protected file first")) {
        // The action carries the button's left edge and a point 6 below its bottom, read while the
        // button is still the last item.
        const ImVec2 at = ImGui::GetItemRectMin();
        frame.action = action::Unlock{std::nullopt, at.x, ImGui::GetItemRectMax().y + 6};
    }
}

void history_group(AppCore& app, const CombineState& state) {
    if (tool_button(!state.undo.empty(), "undo-2", "Undo", "Nothing to undo"))
        commands::run_guarded(app.whole(), "edit.undo");
    ImGui::SameLine();
    if (tool_button(!state.redo.empty(), "redo-2", "Redo", "Nothing to redo"))
        commands::run_guarded(app.whole(), "edit.redo");
}

void view_group(AppCore& app, const CombineState& state) {
    // A reference into the settings, so a click on "Grid view" already shows in the state passed
    // to "List view" below, and in the toolbar's later check for the grid group.
    bool& list_view = app.settings.combine_list_view;
    if (tool_button(true, "layout-grid", "Grid view", "", !list_view))
        list_view = false;
    ImGui::SameLine();
    if (tool_button(true, "list", "List view", "", list_view))
        list_view = true;
    const std::size_t selected = state.selection.size();
    if (selected >= 2) {
        // Painted in the middle of a row-high item, so the row's later buttons stay level.
        ImGui::SameLine(0, kToolbarGap);
        const std::string text = i18n::fill_placeholders(i18n::tr("{n} selected"),
                                                         {{"n", std::to_string(selected)}});
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddText(
            ImVec2(at.x, at.y + (kToolbarRowHeight - ImGui::GetFontSize()) / 2),
            theme::packed(theme::palette().text_secondary), text.c_str());
        // Text added to the draw list doesn't move the cursor; this reserves its width for
        // whatever follows.
        ImGui::Dummy(ImVec2(ImGui::CalcTextSize(text.c_str()).x, kToolbarRowHeight));
    }
}

void grid_group(AppCore& app, const ToolbarStates& states, float right, WorkspaceFrame& frame) {
    if (tool_button(states.expand_all, "maximize-2", "Expand all", ""))
        frame.action = action::SetAllExpanded{true};
    ImGui::SameLine();
    if (tool_button(states.collapse_all, "minimize-2", "Collapse all", ""))
        frame.action = action::SetAllExpanded{false};
    // At the right end of the row when there is room for it, else on a row of its own.
    const float width = page_size_control_width();
    ImGui::SameLine();
    // The limit is 4 * 6 + 208 = 232 points: with 200 left the control moves down a row, with 240
    // it stays. Either way its right edge ends at `right`.
    if (right - ImGui::GetCursorScreenPos().x < 4 * kToolbarGap + 208)
        ImGui::NewLine();
    ImGui::SetCursorScreenPos(ImVec2(right - width, ImGui::GetCursorScreenPos().y));
    page_size_control(app.settings.combine_zoom, frame.zoom_request);
}

}  // namespace

void combine_toolbar(AppCore& app, CombineState& state, WorkspaceFrame& frame) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kToolbarGap, ImGui::GetStyle().ItemSpacing.y));
    // Measured before the first button, while the cursor is still at the row's start; the groups
    // share it as their wrapping limit.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const ToolbarStates states = toolbar_states(state);
    add_group(app);
    next_group(148, right);
    selection_group(states, frame);
    next_group(76, right);
    history_group(app, state);
    next_group(76, right);
    view_group(app, state);
    // Read after `view_group`, so switching views adds or drops this group in the same frame.
    if (!app.settings.combine_list_view && !state.files.empty()) {
        next_group(76, right);
        grid_group(app, states, right, frame);
    }
    ImGui::PopStyleVar();
}

}  // namespace folionix::ui::combine
