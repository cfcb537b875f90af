/*
 * Draws content in an area sized from the content measured one frame earlier, then stores the new
 * measure for the next frame.
 */
#include "ui/widgets/scroll_body.hpp"

#include <imgui.h>

#include "ui/menus/command_group.hpp"
#include "ui/widgets/fitted_area.hpp"

namespace folionix::ui::widgets {

void scroll_body(const std::function<void()>& content) {
    constexpr const char* id = "##scroll_body";
    const ImGuiID width_key = ImGui::GetID(id);
    const ImGuiID height_key = width_key + 1;
    // Fetched before the area begins: state storage belongs to the current window, and both the
    // reads and the later writes must reach the same one. A size not stored yet reads as -1.
    ImGuiStorage* kept = ImGui::GetStateStorage();
    FittedArea area{
        .width = -1,
        .max_height = menus::menu_scroll_max_height(ImGui::GetMainViewport()->WorkSize.y),
        .least = ImVec2(scroll_body_least_side, scroll_body_least_side),
        .content = ImVec2(kept->GetFloat(width_key, -1), kept->GetFloat(height_key, -1)),
    };
    begin_fitted_area(id, area);
    content();
    end_fitted_area(area);
    kept->SetFloat(width_key, area.content.x);
    kept->SetFloat(height_key, area.content.y);
}

}  // namespace folionix::ui::widgets
