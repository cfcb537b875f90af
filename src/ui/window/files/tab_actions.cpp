#include "ui/window/files/tab_actions.hpp"

#include <utility>

#include "ui/window/app_core.hpp"
#include "ui/window/commands/camera_enhance.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/pending_edits.hpp"
#include "ui/window/commands/page_clipboard.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui::commands {

namespace {

void leave_camera_tool(AppCore& app, DocumentTab& tab) {
    tab.tools.camera = {};
    tab.tools.camera_tool.reset();
    tab.tools.camera_job.reset();
    if (app.quick_tool.kind == settings::QuickTool::Kind::EnhanceCamera)
        app.quick_tool = settings::QuickTool{};
}

// Save asked for from the page grid: the typed paragraph and a queued gesture go in first, as for
// File > Save, and the save goes on once they are.
bool save_settled(AppCore& app, std::uint64_t document) {
    if (settle_document(app, document, [document](AppCore& core) {
            save_settled(core, document);
        }) != Settled::Ready)
        return true;
    for (std::size_t i = 0; i < app.tabs.size(); ++i)
        if (app.tabs[i].document_id == document) return files::save_tab(app.whole(), i, false);
    return true;
}

}  // namespace

bool run_pending_tab_action(AppCore& app) {
    camera::poll_enhancements(app);
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
    const std::size_t index = *app.active_tab;
    if (canvas::find_tab_view(app, app.tabs[index].document_id) == nullptr) return true;
    if (!canvas::tab_view_for(app, index).tab.pending_action) return true;
    // An edit left queued goes in before the action, which acts on the document as the user sees
    // it; the action runs whether or not the edit went in. Without an action the page view
    // commits the edit itself as it draws (it alone may hand a long edit to a worker), and a
    // paragraph's own change is always its own to apply, as the paragraph follows its outcome.
    const canvas::TabView& shown = canvas::tab_view_for(app, index);
    const bool paragraph_change = shown.text_edit && shown.text_edit->applying;
    const bool committed = paragraph_change || commit_queued_edit(app, index);
    if (!app.active_tab || *app.active_tab != index || index >= app.tabs.size()) return committed;
    DocumentTab& tab = canvas::tab_view_for(app, index).tab;
    const std::optional<PendingAction> action = std::exchange(tab.pending_action, std::nullopt);
    if (!action) return committed;
    switch (action->code) {
        case PendingAction::insert_pages: run_guarded(app.whole(), "page.insert"); break;
        case PendingAction::insert_pages_at:
            guarded(app.whole(), "page.insert", [&] {
                files::pick_pages_to_insert(app, action->position);
                return true;
            });
            break;
        case PendingAction::replace_pages: run_guarded(app.whole(), "page.replace"); break;
        case PendingAction::save:
            guarded(app.whole(), "file.save", [&] {
                return save_settled(app, app.tabs[index].document_id);
            });
            break;
        case PendingAction::extract: run_guarded(app.whole(), "page.extract"); break;
        case PendingAction::split: run_guarded(app.whole(), "page.split"); break;
        case PendingAction::cut_or_copy:
            run_guarded(app.whole(), action->argument != 0 ? "page.cut" : "page.copy");
            break;
        case PendingAction::paste: run_guarded(app.whole(), "page.paste"); break;
        case PendingAction::leave_tool: leave_camera_tool(app, tab); break;
        case PendingAction::run_command:
            leave_camera_tool(app, tab);
            run_guarded(app.whole(), action->text);
            break;
        case PendingAction::enhance_camera: camera::start_enhance(app, index); break;
        case PendingAction::rotate_camera:
            camera::rotate(app, index, (action->argument & 1) != 0);
            break;
        case PendingAction::apply_camera: camera::apply(app, index); break;
        default: break;
    }
    return committed;
}

}  // namespace folionix::ui::commands
