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

}  // namespace folionix::ui::widgets
