#include "ui/window/editing/page_refresh_after_edit.hpp"

#include <set>

#include "ui/canvas/tab_view.hpp"
#include "ui/commands/page_refresh.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/overlays/field_overlay.hpp"

namespace folionix::ui::editing {

namespace {

canvas::TabView* view_of(AppCore& app, std::uint64_t document_id) {
    const auto found = app.tab_views.find(document_id);
    return found == app.tab_views.end() ? nullptr : found->second.get();
}

}  // namespace

BeforeEdit view_before_edit(AppCore& app, std::uint64_t document_id, const engine::EditOp& op) {
    BeforeEdit before;
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr) return before;
    before.revision = doc->revision();
    before.page_count = doc->page_count();
    before.xfa_laid_out = doc->xfa_laid_out;
    before.conversion_notes = doc->conversion_notes.size();
    canvas::TabView* view = view_of(app, document_id);
    if (view != nullptr &&
        commands::page_refresh_after_edit(op).reach == commands::RefreshReach::Fields) {
        // Read now, while the view's list is that of the state the edit starts from (kept per
        // state, so a form the view already shows costs nothing here).
        canvas::form_fields_of(*view, *doc);
        if (view->form_fields && view->form_fields_revision == before.revision)
            before.fields = view->form_fields;
    }
    return before;
}

void refresh_pages_after_edit(AppCore& app, std::uint64_t document_id, const engine::EditOp& op,
                              const BeforeEdit& before) {
    canvas::TabView* view = view_of(app, document_id);
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (view == nullptr || doc == nullptr) return;
    // Marking page by page holds only when the caches are those of the state this edit started
    // from; after any other change the new renderer draws everything again.
    const bool caches_current = view->rendered_revision == before.revision ||
                                view->refreshed_revision == before.revision;
    if (!caches_current || doc->page_count() != before.page_count) return;
    DocumentTab& tab = view->tab;
    const commands::PageRefresh reach = commands::page_refresh_after_edit(op);
    std::set<std::uint64_t> pages;
    if (reach.reach == commands::RefreshReach::OnePage) {
        if (reach.page >= doc->page_count()) return;
        pages.insert(reach.page);
    } else if (reach.reach == commands::RefreshReach::Fields) {
        if (!before.fields || before.xfa_laid_out || doc->xfa_laid_out) return;
        const folionix::forms::FieldList& after = canvas::form_fields_of(*view, *doc);
        // The new state's list not read yet (its counts still being read): every page.
        if (view->form_fields_revision != doc->revision()) return;
        const commands::FormRefresh changed = commands::form_refresh(*before.fields, after);
        pages = changed.pages;
        tab.changed_field_widgets.insert(changed.changed_widgets.begin(),
                                         changed.changed_widgets.end());
        // Their pages' images show the old values until the new ones are drawn.
        tab.live_painted_widgets.merge(commands::value_changed_widgets(*before.fields, after));
    } else {
        return;
    }
    for (const std::uint64_t page : pages) tab.invalidate_page(page);
    // Edits one after another before the next frame add up.
    if (view->rendered_revision == before.revision) view->refreshed_pages.clear();
    view->refreshed_pages.insert(pages.begin(), pages.end());
    view->refreshed_revision = doc->revision();
}

}  // namespace folionix::ui::editing
