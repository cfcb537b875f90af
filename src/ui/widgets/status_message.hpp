#pragma once

#include <optional>
#include <string>

namespace folionix::ui::widgets {

// A status message stays this long after the first frame that showed it.
inline constexpr double status_display_seconds = 3.5;

// One frame of the status line over the message record (`text`, and `since`: the input time of
// the first frame that showed it, 0 until then). Starts the message's time on its first frame and
// ends the message once it has been shown longer than the display time. Answers the seconds the
// message still has, or none when there is nothing to draw.
std::optional<double> advance_status_message(std::optional<std::string>& text, double& since,
                                             double now);

// Where the status notice sits: centred over the window's bottom edge, 28 points above it, or
// 10 points above a job progress panel of `panel_height` points (28 more than its height); its
// text wraps at the window width less 64 points, within 1 to 560 points.
struct StatusNoticePlacement {
    float centre_x = 0;
    float bottom = 0;
    float wrap_width = 0;
    bool operator==(const StatusNoticePlacement&) const = default;
};
StatusNoticePlacement status_notice_placement(float left, float top, float width, float height,
                                              float panel_height);

}  // namespace folionix::ui::widgets
