/*
 * Puts a tab's selected text on the clipboard once the document's permissions allow it, and
 * reports a refusal in the status line.
 */
#include "ui/window/page_view/copy_text.hpp"

#include <imgui.h>

#include "engine/document/document_facts.hpp"
#include "ui/commands/command_rules.hpp"
#include "ui/canvas/selected_text.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {

bool copy_allowed(AppCore& app, std::uint64_t document_id) {
    const engine::OpenDocument* document = app.engine.find(document_id);
    // An id with no open document counts as allowed, so true does not prove that the document
    // exists.
    if (document == nullptr || engine::can_copy(*document)) return true;
    // A refusal the permissions make, not a failure: shown as information.
    app.set_status(commands::copy_refused_reason(), widgets::StatusKind::Information);
    return false;
}

bool copy_selected_text(AppCore& app, std::size_t tab) {
    if (tab >= app.tabs.size()) return false;
    const canvas::TabView* view = canvas::find_tab_view(app, app.tabs[tab].document_id);
    if (view == nullptr) return false;
    const std::optional<std::string> text = canvas::selected_text(view->tab);
    // The selection is tested first, so a copy with nothing selected fails silently instead of
    // showing the permission message.
    if (!text || !copy_allowed(app, app.tabs[tab].document_id)) return false;
    ImGui::SetClipboardText(text->c_str());
    return true;
}

}  // namespace folionix::ui
