/*
 * Sizes a scrolling child region to its content, though the toolkit wants the size before anything
 * is drawn. Opening uses the measure kept in the caller's FittedArea; closing takes a fresh one
 * and stores it there, so the same object has to live on from frame to frame. Both share one size
 * calculation.
 */
#include "ui/widgets/fitted_area.hpp"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

ImVec2 fitted_area_size(const FittedArea& area, ImVec2 content, float room_width,
                        float scroll_bar) {
    const float width = std::max(content.x, area.least.x);
    const float height = std::max(content.y, area.least.y);
    // Compared in whole points, as the toolkit compares a region's content with its room.
    const bool scrolls = std::floor(height) > std::floor(area.max_height);
    const float shown_height = std::ceil(std::min(height, area.max_height));
    if (area.width > 0) return ImVec2(area.width, shown_height);
    if (area.width == 0) return ImVec2(room_width, shown_height);
    // With a 14-point scroll bar and max_height 200, content of 100.4 by 250 gives 115 by 200: 101
    // for the rows, 14 for the bar.
    return ImVec2(std::ceil(width) + (scrolls ? scroll_bar : 0), shown_height);
}

bool begin_fitted_area(const char* id, const FittedArea& area) {
    const float room = ImGui::GetContentRegionAvail().x;
    const float scroll_bar = ImGui::GetStyle().ScrollbarSize;
    const ImVec2 size =
        area.content.y < 0
            ? ImVec2(area.width == 0 ? room : std::max(area.width, area.least.x),
                     area.max_height)
            : fitted_area_size(area, area.content, room, scroll_bar);
    // The toolkit reads a child size of 0 as all the room left, hence at least one point.
    return begin_child(id, ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
}

void end_fitted_area(FittedArea& area) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Both positions shift with the scroll, so their difference is the content's size wherever it
    // is scrolled to.
    area.content = ImVec2(window->DC.CursorMaxPos.x - window->DC.CursorStartPos.x,
                          window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y);
    // The end of a child region lays out what follows by the region's size: the fitted one.
    const ImVec2 fitted =
        fitted_area_size(area, area.content, window->Size.x, ImGui::GetStyle().ScrollbarSize);
    window->Size = ImVec2(std::max(fitted.x, 1.0f), std::max(fitted.y, 1.0f));
    end_child();
}

}  // namespace folionix::ui::widgets
