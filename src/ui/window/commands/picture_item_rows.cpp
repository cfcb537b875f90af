/*
 * Finds out whether the selected added item is a picture and, if so, draws the rows that let the
 * user replace it. The lookup runs anew on each draw and uses only what the canvas has already
 * cached.
 */
#include "ui/window/commands/picture_item_rows.hpp"

#include <imgui.h>

#include <string>
#include <variant>

#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/image_pickers.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::pickers {

std::optional<std::pair<std::uint64_t, std::uint64_t>> selected_picture_item(App& app) {
    if (app.current_document() == nullptr || !app.active_tab) return std::nullopt;
    const canvas::CanvasTools& tools = canvas::tab_view_for(app, *app.active_tab).tab.tools;
    const auto selected = tools.text_boxes.selected;
    if (!selected) return std::nullopt;
    // The page's items as the canvas last read them: the panel draws every frame and must not
    // read the page again each time.
    const auto page = tools.added_items.find(selected->first);
    if (page == tools.added_items.end()) return std::nullopt;
    // The second number of the selection is matched against the item's own index, not its position
    // in the list: for (3, 1), page 3's entries are searched for the one whose index is 1.
    for (const canvas::PageAddedItem& entry : page->second)
        if (entry.index == selected->second)
            return std::holds_alternative<edit::AddedPicture>(entry.item) ? selected : std::nullopt;
    return std::nullopt;
}

void selected_picture_rows(App& app) {
    const auto selected = selected_picture_item(app);
    if (!selected) return;
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::SetCursorPosX(14);
    widgets::label(i18n::tr("Image"));
    ImGui::SetCursorPosX(14);
    // ImGui does not show what follows "##" but counts it in the widget's ID, so this button stays
    // distinct from another with the same visible text.
    const std::string label = std::string(i18n::tr("Replace image…")) + "##picture-item";
    if (widgets::button(label.c_str())) pick_item_replacement(app, selected->first, selected->second);
}

}  // namespace folionix::ui::pickers
