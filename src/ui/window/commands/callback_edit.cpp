#include "ui/window/commands/callback_edit.hpp"

#include <utility>

#include "engine/commands/edit_op.hpp"
#include "engine/session/page_objects.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::editing {

bool apply_callback_edit(AppCore& app, std::string name,
                         std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    return add_image_to_page(app, std::move(name), std::move(bytes));
}

bool add_image_to_page(AppCore& app, std::string name,
                       std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return false;
    const std::uint64_t id = tab->document_id;
    const std::uint64_t page = tab->current_page;
    const engine::OpenDocument* doc = app.engine.find(id);
    // Added items go last among their page's: the new one is found by the count before it.
    const std::uint64_t before = doc ? engine::added_items_on_page(*doc, page).size() : 0;
    engine::EditOp::AddPicture add;
    add.file_name = std::move(name);
    add.bytes = std::move(bytes);
    add.page = page;
    if (!apply_edit(app, engine::EditOp{std::move(add)})) return false;
    // The new picture is moved and sized with the editing tools, in the editing workspace.
    app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::EditText, 0, 0};
    app.set_workspace_mode(settings::WorkspaceMode::Edit, false);
    if (app.active_tab && app.engine.find(id) != nullptr)
        canvas::tab_view_for(app, *app.active_tab).tab.tools.text_boxes.selected =
            std::pair{page, before};
    return true;
}

}  // namespace folionix::ui::editing
