#pragma once

#include <optional>
#include <string_view>

#include "ui/theme/theme.hpp"

// The outlines a style draws over framed controls by state. The toolkit has one border colour
// for every state of a frame, so the hovered and the typing outlines are drawn over the item.
namespace folionix::ui::widgets {

struct FrameOutlines {
    theme::Color hovered;  // 1 point, any framed control under the pointer
    theme::Color typing;   // 1.5 points, the text field taking the keys
};

// The outlines in force; none outside a style that asks for them.
std::optional<FrameOutlines> frame_outlines();

// Sets the outlines while it lives, then brings back the ones before it.
class FrameOutlinesScope {
  public:
    explicit FrameOutlinesScope(FrameOutlines outlines);
    ~FrameOutlinesScope();
    FrameOutlinesScope(const FrameOutlinesScope&) = delete;
    FrameOutlinesScope& operator=(const FrameOutlinesScope&) = delete;

  private:
    std::optional<FrameOutlines> before_;
};

// Outlines the control just drawn, of the automation role `role`, as its state asks, when
// outlines are in force: only the box of a check box and the circle of a radio button, not their
// labels.
void outline_drawn_frame(std::string_view role);

}  // namespace folionix::ui::widgets
