#include "ui/widgets/status_message.hpp"

#include <algorithm>

namespace folionix::ui::widgets {

namespace {

// 0 means "not shown yet", so a first frame at input time 0 starts the clock just after it.
constexpr double kEarliestShownTime = 1e-9;

}  // namespace

std::optional<double> advance_status_message(std::optional<std::string>& text, double& since,
                                             double now) {
    if (!text)
        return std::nullopt;
    if (since == 0)
        since = std::max(now, kEarliestShownTime);
    const double shown = now - since;
    if (shown > status_display_seconds) {
        text.reset();
        since = 0;
        return std::nullopt;
    }
    return status_display_seconds - shown;
}

StatusNoticePlacement status_notice_placement(float left, float top, float width, float height,
                                              float panel_height) {
    const float offset = panel_height > 0 ? panel_height + 28 + 10 : 28;
    return {left + width / 2, top + height - offset, std::clamp(width - 64, 1.0f, 560.0f)};
}

}  // namespace folionix::ui::widgets
