/*
 * Draws the saved stamps under their category names each frame and ends with a button that starts
 * creating another. A click on a row stores that stamp's index in app.quick_tool, and the same
 * field decides which row is shown as selected. A row's context menu can only ask for a deletion,
 * which is carried out once the list is finished.
 */
#include "ui/window/menus/custom_stamp_rows.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/stamp_dialog.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::menus {

namespace {

// The index counts only together with the kind, since another kind of tool may hold the same
// number.
bool custom_stamp_chosen(const AppCore& app, std::size_t index) {
    return app.quick_tool.kind == settings::QuickTool::Kind::CustomStamp &&
           app.quick_tool.index == index;
}

// A row as tall as the tool rows above it, its icon where theirs are. True when clicked.
bool stamp_row(const std::string& label, std::string_view icon, bool selected = false) {
    namespace tl = ui::tool_list;
    // Read before the row is drawn, because drawing an item moves the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = widgets::selectable(label.c_str(), selected, 0, ImVec2(0, tl::row_height),
                                             tl::label_left);
    // Half the spare height goes above the icon: a row 12 units taller than the icon box leaves 6
    // on either side.
    const ImVec2 icon_min(at.x + 6, at.y + (tl::row_height - tl::icon_box) / 2);
    icons::paint_icon(*ImGui::GetWindowDrawList(), icon_min,
                      ImVec2(icon_min.x + tl::icon_box, icon_min.y + tl::icon_box), icon,
                      tl::icon_side, ImGui::GetColorU32(ImGuiCol_Text));
    return clicked;
}

}  // namespace

void custom_stamps_section(AppCore& app) {
    std::optional<std::size_t> deletion;
    widgets::section_heading("Custom");
    for (const stamps::StampCategory& category : stamps::stamp_categories(app.settings.custom_stamps)) {
        // The user's own category name, shown as typed.
        ImFont* small = theme::font(theme::FontFamily::Proportional, 11);
        // The pop below tests the same pointer, so the font stack stays balanced when no font is
        // found.
        if (small != nullptr) ImGui::PushFont(small);
        ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_secondary));
        widgets::label(category.name);
        ImGui::PopStyleColor();
        if (small != nullptr) ImGui::PopFont();
        // These are positions in settings.custom_stamps, not within the category, so they stay
        // distinct across categories.
        for (const std::size_t i : category.stamps) {
            const settings::CustomStamp& stamp = app.settings.custom_stamps[i];
            // The part after ## is not shown but keeps ids apart: two stamps named Draft at 0 and
            // 3 remain separate rows.
            const std::string label = fmt::format("{}##custom-stamp-{}", stamp.name, i);
            if (stamp_row(label, "stamp", custom_stamp_chosen(app, i)))
                app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::CustomStamp, 0, i};
            bool open = false;
            {
                // Ends with this block, so it covers opening the popup but not the rows inside.
                const MenuPadding padding;
                open = ImGui::BeginPopupContextItem(fmt::format("##custom-stamp-menu-{}", i).c_str());
            }
            if (open) {
                {
                    const MenuSpacing spacing;
                    dialogs::delete_stamp_item(i, deletion);
                }
                // ImGui allows this call only when the popup began as open.
                ImGui::EndPopup();
            }
        }
    }
    ImGui::Dummy(ImVec2(0, 4));
    if (widgets::pill_button("create-custom-stamp", i18n::tr("Create custom stamp…"), false))
        dialogs::pick_custom_stamp_file(app.whole());
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("From a PDF page or an image"));
    // Removed only after every row is drawn, so the rows of this frame keep their indices.
    dialogs::apply_stamp_deletion(app, deletion);
}

}  // namespace folionix::ui::menus
