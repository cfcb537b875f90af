#include "ui/window/page_view/tab_tool.hpp"

#include <algorithm>

namespace folionix::ui {

void follow_front_tab_tool(App& app) {
    const settings::DocumentTab* front = app.current_document_tab();
    // Home keeps the tool of the tab last in front; it comes back with that tab.
    if (!front || app.tool_document == front->document_id) return;
    auto owner = std::find_if(app.tabs.begin(), app.tabs.end(), [&](const auto& tab) {
        return app.tool_document && tab.document_id == *app.tool_document;
    });
    if (owner != app.tabs.end()) {
        owner->parked_tool = app.quick_tool;
        owner->parked_base_tool = app.tool;
    }
    app.quick_tool = front->parked_tool;
    app.tool = front->parked_base_tool;
    app.tool_before_space.reset();
    app.tool_document = front->document_id;
}

}  // namespace folionix::ui
