#include "ui/window/commands/commit_before_save.hpp"

#include <utility>

#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/overlays/paragraph_overlay.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::commands {

bool commit_edits_before_save(AppCore& app, std::size_t tab_index, std::function<void()> again) {
    if (tab_index >= app.tabs.size()) return false;
    // An edit still being made on a worker goes into the file too: a save given `again` goes on
    // once it is in.
    if (again && editing::after_running_edit(app, app.tabs[tab_index].document_id,
                                             [again](AppCore&) { again(); }))
        return false;
    if (canvas::find_tab_view(app, app.tabs[tab_index].document_id) == nullptr) return true;
    canvas::TabView& view = canvas::tab_view_for(app, tab_index);
    if (const engine::OpenDocument* doc = app.engine.find(app.tabs[tab_index].document_id);
        doc != nullptr && canvas::ask_before_commit(view, *doc, std::move(again)))
        return false;
    std::optional<canvas::ParagraphEditing> typed =
        std::exchange(view.paragraph_edit, std::nullopt);
    // A gesture's edit was made first, so it goes first. The edit path shows its own failure
    // text; the save is refused on top of it.
    if (std::optional<engine::EditOp> queued =
            std::exchange(view.tab.pending_operation, std::nullopt)) {
        if (!editing::apply_edit(app, std::move(*queued)))
            return false;
        // It may have been the change of the paragraph's selected characters: not sent twice.
        if (typed && typed->applying)
            canvas::commit_text_edit_baseline(*typed);
    }
    if (typed) {
        view.tab.tools.paragraphs.open.reset();
        if (auto op = canvas::paragraph_commit(*typed)) {
            // Given `again`, the commit may go on on a worker and `again` runs once it is in;
            // this call then saves nothing itself.
            if (again) {
                editing::apply_edit_off_frame(app, std::move(*op),
                                              [again = std::move(again)](AppCore&) { again(); });
                return false;
            }
            if (!editing::apply_edit(app, std::move(*op)))
                return false;
        }
    }
    return true;
}

}  // namespace folionix::ui::commands
