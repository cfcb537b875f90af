/*
 * Carries out what the side panel's pages asked for once they are drawn: page moves, layer
 * switches and the accessibility checker's actions. The panel's frame leaves each request as a
 * value, and the apply functions turn it into calls on the tab, the engine or the dialogs. A
 * checker action is sent by its kind to a helper; a fix becomes an edit followed by a new check,
 * while a finding's place ends in a scroll of the active tab. Documents are looked up afresh on
 * each request, and a missing one makes the helpers do nothing.
 */
#include "ui/window/docking/panel_requests.hpp"

#include <algorithm>
#include <variant>

#include "engine/commands/accessibility_fix.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/docking/panel_context.hpp"
#include "ui/window/docking/tags_panel.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/page_view/reveal_area.hpp"

namespace folionix::ui::panels {

namespace {

// These must stay equal to the rule numbers that checker actions carry, since `fix` compares them
// directly.
constexpr std::uint8_t kLanguageRule = 4;
constexpr std::uint8_t kTitleRule = 5;

void fix(AppCore& app, ToolRecords& records, std::uint8_t rule) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr)
        return;
    if (rule == kLanguageRule) {
        // The language is typed by the user, on the tab that holds it.
        app.dialog.open(PropertiesTab::Advanced);
        return;
    }
    auto edit = engine::accessibility_fix(rule, doc->document ? &*doc->document : nullptr,
                                          doc->page_count(), doc->name, std::nullopt);
    // The result holds either a refusal to show in the status or the edit; with the refusal ruled
    // out here, the `std::get` below can take the edit.
    if (auto* refusal = std::get_if<std::string>(&edit)) {
        app.set_status(*refusal);
        return;
    }
    if (!editing::apply_edit(app, std::move(std::get<engine::EditOp>(edit))))
        return;
    // Runs only after the edit went through, so the new results describe the changed document; a
    // failed edit leaves the earlier results standing.
    a11y_ui::run_checker(app, records);
    if (rule == kTitleRule)
        app.dialog.open(PropertiesTab::Description);
}

std::optional<float> area_top(const std::optional<std::array<double, 4>>& area) {
    if (!area)
        return std::nullopt;
    // The corners may come in either order, so the larger y is the top edge, as page coordinates
    // grow upwards: {50, 640, 200, 700} and {50, 700, 200, 640} both give 700.
    return static_cast<float>(std::max((*area)[1], (*area)[3]));
}

void go_to_finding(AppCore& app, const a11y_ui::CheckerAction& action) {
    if (!action.page || !app.active_tab || *app.active_tab >= app.tabs.size())
        return;
    const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id);
    if (doc == nullptr)
        return;
    canvas::go_to_area(canvas::tab_view_for(app, *app.active_tab).tab, *doc, *action.page,
               area_top(action.area));
}

// A finding that names a tag selects it on the Tags page, its folded parents opened, and the
// page shows where it is. A tag the tree lacks leaves the panels as they are.
void select_tag(AppCore& app, widgets::SidePanelsState& side_panels,
                const a11y_ui::CheckerAction& action) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc != nullptr && action.element) {
        a11y_ui::TagsPanelState& state = side_panels.tags;
        const std::shared_ptr<const tags::TagNodes> tree =
            cached_tag_tree(side_panels.tag_tree, *doc);
        // The page starts afresh for another document; the choice below is made after that.
        tags::show_document(state, doc->id);
        const std::optional<std::size_t> at = tags::find_node(*tree, *action.element);
        // Edits of another tag stay until saved or reverted; the finding waits for that.
        if (at && state.selected != action.element && tags::holds_unsaved_edits(state, *tree)) {
            // Returning here also skips the move to the finding's page, so neither the panel nor
            // the view changes.
            app.set_status_tr(tags::kUnsavedTagEditsMessage);
            return;
        }
        if (at) {
            state.selected = *action.element;
            state.search.clear();
            // Every fold opens, so the selected tag shows wherever it sits.
            state.collapsed.clear();
            commands::show_side_panel(app, settings::SidePanel::Tags);
        }
    }
    // Reached without a tag or with one the tree lacks too: the page is still shown if the finding
    // names one.
    go_to_finding(app, action);
}

}  // namespace

void apply_navigation(DocumentTab& tab, const engine::OpenDocument& doc,
                      const NavigationRequest& request) {
    if (const auto* page = std::get_if<navigation::Page>(&request)) {
        tab.go_to_page(page->page);
    } else if (const auto* to = std::get_if<navigation::Destination>(&request)) {
        // The page list goes along with the destination's own view; a plain page request needs
        // neither.
        tab.go_to_destination(to->page, to->view, doc.pages);
    } else if (const auto* place = std::get_if<navigation::PageRect>(&request)) {
        canvas::go_to_area(tab, doc, place->page, std::max(place->rect[1], place->rect[3]));
    }
}

bool apply_layer_toggle(engine::Engine& engine, std::uint64_t document_id, DocumentTab& tab,
                        const LayerToggle& toggle) {
    // When the engine turns the change down, the tab keeps its renders; after a change they would
    // still show the layer's former state.
    if (!engine.set_layer_visible(document_id, toggle.index, toggle.visible)) return false;
    tab.invalidate_renders();
    return true;
}

void apply_checker_action(AppCore& app, ToolRecords& records, widgets::SidePanelsState& side_panels,
                          const a11y_ui::CheckerAction& action) {
    using Kind = a11y_ui::CheckerAction::Kind;
    // With no default case, a new kind does nothing until it is given a case here.
    switch (action.kind) {
        case Kind::Fix:
            fix(app, records, action.rule);
            return;
        case Kind::SkipRule:
            a11y_ui::skip_rule(records.checker_state, records.skipped_rules, action.rule);
            return;
        case Kind::CheckAgain:
            a11y_ui::run_checker(app, records);
            return;
        case Kind::ShowReport:
            a11y_ui::save_report(app, records);
            return;
        case Kind::Options:
            app.dialog.open(Dialog::AccessibilityOptions);
            return;
        case Kind::SelectTag:
            select_tag(app, side_panels, action);
            return;
        case Kind::GoToPage:
            go_to_finding(app, action);
            return;
    }
}

}  // namespace folionix::ui::panels
