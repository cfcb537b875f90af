#include "ui/window/menus/organize_panel.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <utility>

#include "i18n/lookup.hpp"
#include "ui/page_range/range_field.hpp"
#include "ui/page_range/selector.hpp"
#include "ui/panels/organize_rules.hpp"
#include "ui/panels/panel_permissions.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/menus/tool_panel_header.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/tool_row.hpp"

namespace folionix::ui::menus {

namespace {

struct PageTool {
    std::string_view label;  // English
    std::string_view icon;
    std::string_view command;  // empty: planned
};

// The page-level tools below the page operations; an empty entry is a divider.
constexpr PageTool page_tools[] = {
    {"Bates numbering", "hash", "edit.bates"},
    {},
    {"Set page boxes", "square-dashed-mouse-pointer", "page.boxes"},
    {"Crop pages", "crop", "page.crop"},
    {"Page transitions", "presentation", {}},
    {"Page templates", "file-text", {}},
    {"Print pages", "printer", "print.dialog"},
    {},
    {"Page labels", "tag", "page.number"},
    {"Page properties", "info", {}},
};

// The range field and its page-set menu, kept in step with the tab's selection.
void range_row(FrameInput& input, DocumentTab& tab, std::span<const engine::PageInfo> geometry) {
    page_range::RangeField& field = tab.organize_range;
    page_range::follow_selection(field, tab.page_selection);

    const ImGuiID field_id = ImGui::GetID("organize-page-range");
    page_range::RowOutcome outcome;
    // Escape gives the field up without committing what was typed.
    if (ImGui::GetActiveID() == page_range::field_input_id(field_id) &&
        input.has_exact_press(GLFW_KEY_ESCAPE, 0)) {
        input.consume_key(GLFW_KEY_ESCAPE, 0);
        outcome.escape = true;
        ImGui::ClearActiveID();
    }
    page_range::selector(field.text, field_id, tab.current_page, outcome.committed, outcome.escape,
                         outcome.picked, {tab.page_count, geometry}, &icons::paint_icon);
    if (auto pages = page_range::apply_outcome(field, std::move(outcome), tab.page_selection,
                                               tab.page_count)) {
        tab.select_pages(*pages);
    }
    if (field.error)
        widgets::label(*field.error);
}

// Carries out a request of the page operations once they are drawn: an edit becomes the tab's
// pending edit, a command runs as a menu entry would, the rest wait as the tab's pending action.
void hand_on_page_request(AppCore& app, DocumentTab& tab, page_ops::PageRequest& request) {
    using Request = page_ops::PageRequest;
    switch (request.code) {
        case Request::none:
            return;
        case Request::queue_edit:
            if (request.edit)
                tab.pending_operation = std::move(*request.edit);
            break;
        case Request::run_command:
            commands::invoke(app.whole(), request.command);
            break;
        default:
            tab.pending_action = PendingAction{request.code};
            break;
    }
    request.set(Request::none);
}

}  // namespace

void organize_panel(FrameInput& input, DocumentTab& tab, std::span<const engine::PageInfo> geometry,
                    bool may_organise, page_ops::PageRequest& request) {
    widgets::section_heading("Pages selected");
    range_row(input, tab, geometry);

    page_ops::PageTargets targets;
    targets.pages = panels::pages_to_act_on(tab.page_selection, tab.current_page);
    targets.target = targets.pages.back();
    targets.page_count = tab.page_count;
    targets.geometry = geometry;
    widgets::section_heading("Page options");
    page_ops::page_operation_rows(may_organise, targets, request);

    // The page tools check their own preconditions: the permission flag leaves them alone.
    for (const PageTool& tool : page_tools) {
        if (tool.label.empty()) {
            tools_panel::row_divider(theme::packed(theme::palette().separator));
            continue;
        }
        const bool planned = tool.command.empty();
        if (tools_panel::tool_row(tool.icon, i18n::tr(tool.label), planned, false).clicked)
            request.set_command(std::string(tool.command));
    }
}


bool shows_organize_panel(AppCore& app) {
    if (!app.active_tab || app.current_document() == nullptr)
        return false;
    const settings::DocumentTab* stored = app.current_tab();
    return (stored != nullptr && stored->organize) || app.tool_group == "organize";
}

void organize_tools_view(AppCore& app, FrameInput& input) {
    const panels::ToolPanelHeader header = panels::organize_panel_header_row();
    DocumentTab& tab = canvas::tab_view_for(app, *app.active_tab).tab;
    const engine::OpenDocument& doc = *app.current_document();
    page_ops::PageRequest request;
    if (widgets::begin_child("##organize-panel", ImVec2(0, 0))) {
        organize_panel(input, tab, doc.pages, panels::panel_editable(doc), request);
    }
    widgets::end_child();
    if (header.back || header.close) {
        tab.organize_view = false;
        if (settings::DocumentTab* stored = app.current_tab())
            stored->organize = false;
        // Close leaves the grid for the workspace's own tools and keeps the panel; Back is
        // the way to the list of all tools, in the All tools workspace.
        if (header.close) {
            app.tool_group = settings::App::mode_tool_group(app.mode);
        } else {
            app.tool_group.reset();
            app.mode = settings::WorkspaceMode::All;
        }
    }
    hand_on_page_request(app, tab, request);
}

}  // namespace folionix::ui::menus
