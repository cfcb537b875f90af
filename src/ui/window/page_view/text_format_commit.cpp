/*
 * Turns the pending format of a paragraph's selection into a document edit, then stores the
 * paragraph back in its tab.
 */
#include "ui/window/page_view/text_format_commit.hpp"

#include <optional>
#include <utility>

#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::panels {

bool apply_text_format(AppCore& app, std::size_t tab, canvas::EditState editing) {
    editing.applying = false;
    const std::optional<engine::EditOp> change = canvas::selection_commit(editing);
    // No change to commit takes the same path as a refused edit: `applied` is false and the format
    // is reverted.
    const bool applied = change && editing::apply_edit_to(app, tab, *change);
    if (applied) {
        canvas::commit_text_edit_baseline(editing);
        editing.reread = true;
    } else {
        canvas::revert_text_format(editing);
    }
    // Checked after the edit has run, against the tab list as it stands now.
    if (tab < app.tabs.size()) canvas::tab_view_for(app, tab).text_edit = std::move(editing);
    return applied;
}

}  // namespace folionix::ui::panels
