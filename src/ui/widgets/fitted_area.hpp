#pragma once

#include <imgui.h>

// A child region that takes its content's size, within limits, and scrolls beyond them: the
// toolkit fits whole windows to what they hold, but a child region only to a size given
// before its content is drawn.
namespace folionix::ui::widgets {

struct FittedArea {
    float width = 0;       // 0: the room left beside it; below 0: as wide as its content
    float max_height = 0;  // taller content scrolls within this height
    ImVec2 least{0, 0};    // the content counts as at least this large
    // The content drawn in the frame before; negative before the first frame.
    ImVec2 content{-1, -1};
};

// The region's size for content of `content`: its width, and its content's height up to its
// greatest. A region that scrolls is wider by the scroll bar, so its rows keep their width.
ImVec2 fitted_area_size(const FittedArea& area, ImVec2 content, float room_width,
                        float scroll_bar);

// Opens the region (sized by the content measured before; by its greatest height before any
// measure) and closes it. The end measures the content and gives the region its fitted size
// at once, so what follows it, and a card or menu that fits itself around it, stands where it
// belongs in this frame already. Call end_fitted_area whatever begin returned.
bool begin_fitted_area(const char* id, const FittedArea& area);
void end_fitted_area(FittedArea& area);

}  // namespace folionix::ui::widgets
