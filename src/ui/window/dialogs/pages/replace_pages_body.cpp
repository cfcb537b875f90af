/*
 * Draws the Replace Pages dialog and carries out its confirmation. Both work on the one optional
 * `ReplaceRequest` in `PageToolDialogs`: the body edits it in place frame by frame, and the
 * confirmation takes it out and turns it into an edit. Within a frame the request is settled, the
 * original range is drawn, the request is settled again and only then are the source row, the
 * message and the buttons drawn from the resulting counts.
 */
#include <imgui.h>

#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/page_tool_dialogs.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// Replace Pages: the replacement file is chosen first; the dialog then picks which pages of
// the document take which pages of the file.
namespace folionix::ui::dialogs {

namespace {

void replace_muted_label(const std::string& text) {
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(
                                             theme::rgba(theme::palette().text_secondary))));
    widgets::label(text);
    ImGui::PopStyleColor();
}

}  // namespace

// Each field is clamped to 1..n on its own, so `from` can exceed `to` when this returns; the body
// settles the request again right after.
void replace_original_row(ReplaceRequest& request, std::uint64_t n) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Original: replace pages"));
    ImGui::SameLine();
    bool edited = tool_number_field("##replace_from", "Replace from", request.from, 1, n, 70);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    // `|=` does not short-circuit, so the second field is drawn even in a frame where the first
    // one changed.
    edited |= tool_number_field("##replace_to", "Replace to", request.to, 1, n, 70);
    replace_muted_label(
        i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", std::to_string(n)}}));
    // Touching either number means the user wants that range, not the selection.
    if (edited)
        request.use_range = true;

}

void replace_source_row(ReplaceRequest& request, const ReplaceCounts& counts) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::fill_placeholders(i18n::tr("Replacement: pages of {name}"),
                                           {{"name", request.source_name}}));
    ImGui::SameLine();
    // With an upper limit of 1 there is only one possible start, so the field is greyed.
    ImGui::BeginDisabled(counts.last_start <= 1);
    tool_number_field("##replace_start", "Replacement start", request.source_start, 1,
                      counts.last_start, 70);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    // The end page is derived, not editable: start 3 with a count of 4 shows "to 6". It is
    // computed after the field, so a drag shows its new end in the same frame.
    widgets::label(i18n::fill_placeholders(
        i18n::tr("to {n}"), {{"n", std::to_string(request.source_start + counts.count - 1)}}));
    replace_muted_label(i18n::fill_placeholders(i18n::tr("of {name}"),
                                                {{"name", std::to_string(request.source_pages)}}));

}

void replace_pages_buttons(bool enough, DialogOutcome& outcome) {
    std::array<RowButton, 2> buttons{RowButton{"OK"}, RowButton{"Cancel"}};
    buttons[0].enabled = enough;
    if (const auto clicked = button_row(buttons)) {
        // Index 0 is OK. Either button closes the dialog, but only OK asks for the replacement.
        outcome.replace_pages = *clicked == 0;
        outcome.close = true;
    }
}

void replace_pages_body(AppCore& app, PageToolDialogs& tools, DialogOutcome& outcome) {
    // Without a request there is nothing to show or edit, so the dialog closes itself.
    if (!tools.replace_request) {
        outcome.close = true;
        return;
    }
    ReplaceRequest& request = *tools.replace_request;
    // At least 1 even without a tab or with an empty page count, which keeps the 1..n limits of
    // the page fields valid.
    const std::uint64_t n =
        app.current_tab() != nullptr ? std::max<std::uint64_t>(page_scope(app).page_count, 1) : 1;
    dialog_title("Replace Pages");
    settle_replace(request, n);

    replace_original_row(request, n);

    // The row above may have changed the range, so the counts are taken afresh; the first call's
    // result would lag one frame behind the edit.
    const ReplaceCounts counts = settle_replace(request, n);
    replace_source_row(request, counts);

    gap(6);
    message(counts.enough
                ? i18n::tr("Only the page content changes: links, comments, form fields and "
                           "bookmarks on the original pages stay.")
                : i18n::tr("The replacement file doesn't have that many pages."),
            theme::rgba(theme::palette().text_muted));
    gap(10);
    replace_pages_buttons(counts.enough, outcome);
}

void replace_from_dialog(AppCore& app, PageToolDialogs& tools) {
    // Taking the request out first means it is used at most once: a refusal below drops it too,
    // and the file has to be chosen again.
    std::optional<ReplaceRequest> request = std::exchange(tools.replace_request, std::nullopt);
    if (!request)
        return;
    const settings::DocumentTab* tab = app.current_tab();
    // Both stay empty without a tab, and the revision alone stays empty when the engine doesn't
    // hold the tab's document; the check below receives them as they are.
    std::optional<std::uint64_t> shown_document;
    std::optional<std::uint64_t> shown_revision;
    if (tab != nullptr) {
        shown_document = tab->document_id;
        if (const engine::OpenDocument* doc = app.engine.find(tab->document_id))
            shown_revision = doc->revision();
    }
    // Must come before the edit, since the page numbers in the request were picked against the
    // document as it stood earlier.
    if (!replace_still_fits(*request, shown_document, shown_revision)) {
        app.set_status_tr(
            "The document changed while you were choosing a file, so nothing was changed.");
        return;
    }
    editing::apply_edit(app, replace_edit(*request));
}

}  // namespace folionix::ui::dialogs
