#include <imgui.h>

#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/whole_file.hpp"
#include "organize/page_tree.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/native/file_pickers.hpp"

// Replace Pages: the replacement file is chosen first; the dialog then picks which pages of
// the document take which pages of the file.
namespace folionix::ui::dialogs {

namespace {

void replace_muted_label(const std::string& text) {
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(
                                             theme::rgba(theme::palette().text_muted))));
    widgets::label(text);
    ImGui::PopStyleColor();
}

}  // namespace

void offer_replacement(App& app, std::string name, cos::Bytes bytes) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr)
        return;
    auto buffer = cos::make_buffer(std::move(bytes));
    auto parsed = engine::open_pdf_bytes_named(name, buffer, std::nullopt);
    std::optional<std::uint64_t> pages;
    std::string error;
    if (!parsed) {
        error = parsed.error().to_string();
    } else if (auto count = organize::page_count(*parsed); !count) {
        error = count.error().to_string();
    } else {
        pages = *count;
    }
    if (!pages) {
        app.set_status_with("Couldn't use {name}: {e}", {{"name", name}, {"e", error}});
        return;
    }
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    std::optional<std::uint64_t> revision;
    if (doc != nullptr)
        revision = doc->revision();
    app.page_tools.replace =
        make_replace_request(tab->document_id, revision, std::move(name),
                             cos::shared_vector(buffer),
                             *pages, page_scope(app));
    app.dialog.open(Dialog::ReplacePages);
}

void choose_replacement(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) {
        app.set_status_tr("Open a document first");
        return;
    }
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.filters = {{"PDF", {"pdf"}}};
    // Bound to the document as it is now: pages chosen on a document that has since changed
    // would replace the wrong ones.
    launch_picker(app, std::move(request), tab->document_id,
                  [](App& target, jobs::PickedPaths paths) {
                      const std::filesystem::path* path = jobs::first_path(paths);
                      if (path == nullptr)
                          return;
                      std::string name = path->filename().string();
                      if (name.empty())
                          name = path->string();
                      auto bytes = jobs::read_whole_file(*path, jobs::kInterfaceReadLimit);
                      if (!bytes) {
                          target.set_status_with("Couldn't use {name}: {e}",
                                                 {{"name", name}, {"e", bytes.error().to_string()}});
                          return;
                      }
                      offer_replacement(target, std::move(name), std::move(*bytes));
                  });
}

void replace_pages_body(App& app, DialogOutcome& outcome) {
    if (!app.page_tools.replace) {
        outcome.close = true;
        return;
    }
    ReplaceRequest& request = *app.page_tools.replace;
    const std::uint64_t n =
        app.current_tab() != nullptr ? std::max<std::uint64_t>(page_scope(app).page_count, 1) : 1;
    dialog_title("Replace Pages");
    settle_replace(request, n);

    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Original: replace pages"));
    ImGui::SameLine();
    bool edited = tool_number_field("##replace_from", "Replace from", request.first_page, 1, n, 70);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    edited |= tool_number_field("##replace_to", "Replace to", request.last_page, 1, n, 70);
    replace_muted_label(
        i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", std::to_string(n)}}));
    // Touching either number means the user wants that range, not the selection.
    if (edited)
        request.use_range = true;

    const ReplaceCounts counts = settle_replace(request, n);
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::fill_placeholders(i18n::tr("Replacement: pages of {name}"),
                                           {{"name", request.file_name}}));
    ImGui::SameLine();
    ImGui::BeginDisabled(counts.last_start <= 1);
    tool_number_field("##replace_start", "Replacement start", request.source_start, 1,
                      counts.last_start, 70);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::fill_placeholders(
        i18n::tr("to {n}"), {{"n", std::to_string(request.source_start + counts.count - 1)}}));
    replace_muted_label(i18n::fill_placeholders(i18n::tr("of {name}"),
                                                {{"name", std::to_string(request.source_pages)}}));

    gap(6);
    message(counts.enough
                ? i18n::tr("Only the page content changes: links, comments, form fields and "
                           "bookmarks on the original pages stay.")
                : i18n::tr("The replacement file doesn't have that many pages."),
            theme::rgba(theme::palette().text_muted));
    gap(10);
    std::array<RowButton, 2> buttons{RowButton{"OK"}, RowButton{"Cancel"}};
    buttons[0].enabled = counts.enough;
    if (const auto clicked = button_row(buttons)) {
        outcome.replace_pages = *clicked == 0;
        outcome.close = true;
    }
}

void replace_from_dialog(App& app) {
    std::optional<ReplaceRequest> request = std::exchange(app.page_tools.replace, std::nullopt);
    if (!request)
        return;
    const settings::DocumentTab* tab = app.current_tab();
    std::optional<std::uint64_t> shown_document;
    std::optional<std::uint64_t> shown_revision;
    if (tab != nullptr) {
        shown_document = tab->document_id;
        if (const engine::OpenDocument* doc = app.engine.find(tab->document_id))
            shown_revision = doc->revision();
    }
    if (!replace_still_fits(*request, shown_document, shown_revision)) {
        app.set_status_tr(
            "The document changed while you were choosing a file, so nothing was changed.");
        return;
    }
    editing::apply_edit(app, replace_edit(*request));
}

}  // namespace folionix::ui::dialogs
