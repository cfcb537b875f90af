#include "ui/window/page_view/tab_tool.hpp"

#include <algorithm>

#include "settings/app_state.hpp"

namespace folionix::ui {

namespace {

// Leaves the tool on the tab it belongs to, when that tab is still open.
void park_tool(settings::App& app, std::uint8_t tool) {
    if (!app.tool_document) return;
    auto owner = std::find_if(app.tabs.begin(), app.tabs.end(), [&](const auto& tab) {
        return tab.document_id == *app.tool_document;
    });
    if (owner != app.tabs.end()) {
        owner->parked_tool = app.quick_tool;
        owner->parked_base_tool = tool;
    }
    app.tool_document.reset();
}

bool plain_tool(const settings::App& app, std::uint8_t tool) {
    return app.quick_tool == settings::QuickTool{} && tool == 0;
}

}  // namespace

void follow_front_tab_tool(settings::App& app, std::uint8_t& tool,
                           std::optional<std::uint8_t>& tool_before_space) {
    const settings::DocumentTab* front = app.current_tab();
    if (front != nullptr && app.tool_document == front->document_id) return;
    if (front == nullptr) {
        // Home has the plain tool; a tool chosen there goes to the tab shown next.
        if (app.tool_document) {
            park_tool(app, tool);
            app.quick_tool = {};
            tool = 0;
            tool_before_space.reset();
        }
        return;
    }
    if (app.tool_document || plain_tool(app, tool)) {
        park_tool(app, tool);
        app.quick_tool = front->parked_tool;
        tool = front->parked_base_tool;
        tool_before_space.reset();
    }
    app.tool_document = front->document_id;
}

}  // namespace folionix::ui
