/*
 * Draws the dialog that picks an older version for the current tab's document, and starts the
 * comparison from that pick. The body rebuilds its list of candidates on every call, keeps the
 * pick in tools.compare_selection and reports a press only through the outcome flags.
 * compare_from_dialog reads the same pick afterwards, so the pick has to outlast the closing of
 * the dialog.
 */
#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/compare_files.hpp"
#include "ui/dialogs/page_tool_dialogs.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/tools/compare_run.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// Compare files: the active document is the new version; the old one is picked from the other
// open documents, settled again every frame against the tabs.
namespace folionix::ui::dialogs {

namespace {

std::vector<CompareCandidate> open_candidates(const AppCore& app, std::uint64_t active) {
    std::vector<OpenTabDocument> tabs;
    for (const settings::DocumentTab& tab : app.tabs) {
        const engine::OpenDocument* doc = app.engine.find(tab.document_id);
        // A tab whose document the engine doesn't find is still passed on, with an empty name and
        // a false flag, so that compare_candidates decides what becomes of it.
        tabs.push_back({tab.document_id, doc != nullptr ? doc->name : std::string(), doc != nullptr});
    }
    return compare_candidates(tabs, active);
}

}  // namespace

void compare_files_body(AppCore& app, PageToolDialogs& tools, DialogOutcome& outcome) {
    dialog_title("Compare Files");
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) {
        // Without a current tab there is no new file. The flag is cleared along with closing, so
        // this close can't be taken for a press of Compare.
        outcome.compare = false;
        outcome.close = true;
        return;
    }
    const std::vector<CompareCandidate> candidates = open_candidates(app, tab->document_id);
    std::optional<std::uint64_t>& selection = tools.compare_selection;
    // Settled before anything is drawn, so the combo never opens on a pick that the tabs no longer
    // back.
    selection = settle_compare_selection(selection, candidates);
    std::string selected_name(i18n::tr("Open the older version first"));
    for (const CompareCandidate& candidate : candidates) {
        if (selection == candidate.document)
            selected_name = candidate.name;
    }
    const engine::OpenDocument* active = app.engine.find(tab->document_id);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 5));
    if (ImGui::BeginTable("compare-files", 2)) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("values", ImGuiTableColumnFlags_WidthStretch);
        tool_label_cell("Old file:");
        if (widgets::begin_combo("##old_file", "Old file", selected_name, 320)) {
            for (const CompareCandidate& candidate : candidates) {
                // ImGui hides what follows "##" but counts it in the id: two documents both named
                // "a.pdf", with ids 3 and 7, show alike and remain separate rows.
                const std::string shown = candidate.name + "##doc" + std::to_string(candidate.document);
                if (widgets::selectable(shown.c_str(), selection == candidate.document))
                    selection = candidate.document;
            }
            widgets::end_combo();
        }
        tool_label_cell("New file:");
        widgets::label(active != nullptr ? active->name : std::string());
        ImGui::EndTable();
    }
    // Popped outside the table's branch, because the push happened whether or not BeginTable
    // returned true.
    ImGui::PopStyleVar();
    gap(4);
    message(i18n::tr("Text is compared word by word; the differences are shown on the new file."),
            theme::rgba(theme::palette().text_secondary));
    gap(10);
    std::array<RowButton, 2> buttons{RowButton{"Compare"}, RowButton{"Cancel"}};
    // Read after the combo, so a pick made in this frame enables Compare at once.
    buttons[0].enabled = selection.has_value();
    if (const auto clicked = button_row(buttons)) {
        outcome.compare = *clicked == 0 && selection.has_value();
        outcome.close = true;
    }
}

void compare_from_dialog(AppCore& app, const PageToolDialogs& tools) {
    const settings::DocumentTab* tab = app.current_tab();
    const std::optional<std::uint64_t> old_file = tools.compare_selection;
    // Checked again here, since the tab or the old document may have gone since the pick was
    // settled.
    if (tab == nullptr || !old_file || app.engine.find(*old_file) == nullptr)
        return;
    compare::run_compare(app.whole(), *old_file, ImGui::GetIO().DisplaySize.x);
}

}  // namespace folionix::ui::dialogs
