/*
 * Copies, cuts and pastes whole pages through app.command_state.page_clipboard, which belongs to
 * the app and not to a document, so pages can go from one document to another. A copy keeps the
 * source document's bytes together with the chosen page numbers, and a paste inserts those pages
 * from the bytes. A cut is a copy followed by a delete edit.
 */
#include "ui/window/commands/page_clipboard.hpp"

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/commands/command_rules.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::pages {

namespace {

std::string what_text(std::uint64_t n) {
    const commands::CountedText counted = commands::counted_pages(n);
    return i18n::fill_placeholders(i18n::tr(counted.text), {{"n", fmt::format("{}", n)}});
}

}  // namespace

void cut_or_copy(AppCore& app, bool cut) {
    settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    // The pages are copied as the user sees them: the typed paragraph and a queued gesture go in
    // first, and the copy goes on once they are, if the document is still the one shown.
    const std::uint64_t document = tab->document_id;
    if (commands::settle_document(app, document, [document, cut](AppCore& core) {
            if (const settings::DocumentTab* shown = core.current_tab();
                shown != nullptr && shown->document_id == document)
                cut_or_copy(core, cut);
        }) != commands::Settled::Ready)
        return;
    // Settling may have changed the document, so the tab, its selection and the document are
    // looked up afresh.
    tab = app.current_tab();
    if (tab == nullptr) return;
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    if (doc == nullptr) return;
    const std::vector<std::uint64_t> pages =
        commands::target_pages(tab->selection, tab->current_page);
    // In a document of 3 pages, cutting 2 is allowed and cutting 3 is refused; copying has no such
    // limit.
    if (cut && pages.size() >= doc->page_count()) {
        app.set_status_tr("A document needs at least one page: copy instead");
        return;
    }
    auto bytes = doc->current_bytes();
    if (!bytes) {
        app.set_status_error(bytes.error());
        return;
    }
    // Stored before the delete, while the bytes still hold the pages and the page numbers match
    // them.
    app.command_state.page_clipboard =
        commands::PageClipboard{doc->name, pages, std::move(*bytes), doc->id};
    // A failed delete leaves the pages on the clipboard as after a copy; the edit path said why.
    if (cut && !editing::apply_edit(app, engine::EditOp{engine::EditOp::DeletePages{pages}})) {
        return;
    }
    app.set_status_with(cut ? "Cut {what}" : "Copied {what}", {{"what", what_text(pages.size())}});
}

void paste(AppCore& app) {
    const std::optional<commands::PageClipboard>& clipboard = app.command_state.page_clipboard;
    if (!clipboard) {
        app.set_status_tr("Copy or cut pages first");
        return;
    }
    settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    // Pages count from 0 and the new ones go after the last selected page, or after the current
    // page without a selection: a selection of 1 and 4 gives 5.
    const std::uint64_t at =
        (tab->selection.empty() ? tab->current_page : *tab->selection.rbegin()) + 1;
    engine::EditOp::InsertPagesFromFile insert;
    insert.file_name = clipboard->source_name;
    insert.pages = clipboard->pages;
    insert.bytes = cos::shared_vector(clipboard->bytes);
    insert.at = at;
    const std::size_t n = clipboard->pages.size();
    if (!editing::apply_edit(app, engine::EditOp{std::move(insert)})) return;
    tab = app.current_tab();
    if (tab == nullptr) return;
    tab->selection.clear();
    // The pasted pages become the selection: with at 5 and n 2 these are pages 5 and 6, so pasting
    // again inserts at 7, after them.
    for (std::size_t i = 0; i < n; ++i) tab->selection.insert(at + i);
    tab->current_page = at;
}

}  // namespace folionix::ui::pages
