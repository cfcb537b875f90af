#include "ui/window/commands/pending_edits.hpp"

#include <string>
#include <utility>
#include <variant>

#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::commands {

bool commit_queued_edit(AppCore& app, std::size_t index) {
    if (index >= app.tabs.size()) return true;
    if (canvas::find_tab_view(app, app.tabs[index].document_id) == nullptr) return true;
    canvas::TabView& view = canvas::tab_view_for(app, index);
    std::optional<engine::EditOp> queued = std::exchange(view.tab.pending_operation, std::nullopt);
    if (!queued) return true;
    // Made here at once: a paragraph whose commit this is has nothing left to give back.
    view.committed_paragraph.reset();
    const auto* fill = std::get_if<engine::EditOp::FillField>(&queued->data);
    const std::string field = fill != nullptr ? fill->name : std::string();
    const bool applied = editing::apply_edit_to(app, index, std::move(*queued));
    // The typed value is not lost with its edit: the editor opens on it again.
    if (!applied && fill != nullptr) canvas::give_back_field_value(view.field_editor, field);
    view.field_editor.queued.reset();
    return applied;
}

bool finish_pending_edits(AppCore& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
    return settle_edits(app, *app.active_tab) == Settled::Ready;
}

}  // namespace folionix::ui::commands
