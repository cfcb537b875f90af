#include "ui/window/commands/commit_before_save.hpp"

#include <utility>
#include <vector>

#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::commands {

bool commit_edits_before_save(App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return false;
    if (canvas::find_tab_view(app, app.tabs[tab_index].document_id) == nullptr) return true;
    canvas::TabView& view = canvas::tab_view_for(app, tab_index);
    std::vector<engine::EditOp> waiting;
    // A gesture's edit was made first, so it goes first.
    if (std::optional<engine::EditOp> queued = std::exchange(view.tab.pending_operation, std::nullopt))
        waiting.push_back(std::move(*queued));
    if (std::optional<canvas::ParagraphEditing> typed = std::exchange(view.paragraph_edit, std::nullopt)) {
        view.tab.tools.paragraphs.open.reset();
        if (auto op = canvas::paragraph_commit(*typed)) waiting.push_back(std::move(*op));
    }
    for (engine::EditOp& op : waiting) {
        // The edit path shows its own failure text; the save is refused on top of it.
        if (!editing::apply_edit(app, std::move(op))) return false;
    }
    return true;
}

}  // namespace folionix::ui::commands
