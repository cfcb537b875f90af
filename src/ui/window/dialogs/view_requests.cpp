#include "ui/window/dialogs/view_requests.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "ui/canvas/tab_view.hpp"
#include "ui/dialogs/page_tool_dialogs.hpp"
#include "ui/field_props/field_dialog.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/acting_tab.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"

namespace folionix::ui::dialogs {

void carry_out_requests(AppCore& app, PageToolDialogs& page_tools) {
    if (auto picked = std::exchange(page_tools.picked_replacement, std::nullopt)) {
        prepare_replace_pages(app.whole(), std::move(picked->name), std::move(picked->bytes));
    }
}

void link_dialog_requests(AppCore& app, DocumentTab& tab) {
    canvas::CanvasTools& tools = tab.tools;
    // A rectangle drawn with the link tool, or two quick clicks on a link, open the link dialog.
    if (auto drawn = std::exchange(tools.links.new_link, std::nullopt)) {
        links::open_link_dialog(app.whole(), drawn->page,
                                std::array{drawn->min.x, drawn->min.y, drawn->max.x, drawn->max.y},
                                false, 0);
    }
    if (auto link = std::exchange(tools.links.properties_request, std::nullopt)) {
        // The dialog opens over the document whose page asked for it: the side-by-side
        // comparison shows one beside the active tab.
        const editing::ActingTab acting(app, tab.document_id);
        links::open_link_dialog(app.whole(), link->page, std::nullopt, true, link->link);
    }
}

}  // namespace folionix::ui::dialogs
