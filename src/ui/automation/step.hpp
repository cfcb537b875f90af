#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/automation/host.hpp"
#include "ui/automation/link.hpp"

// The once-a-frame automation step: answers held-back replies whose input has been delivered or
// whose picture has arrived, gives up on them after a time limit, and takes up new requests.
namespace folionix::ui::control {

inline constexpr double reply_time_limit_seconds = 5.0;

// "{what} did not happen within 5 s: ..." for "handling the input" or "the screenshot".
std::string timeout_error(std::string_view what);

// The reply to a screenshot: the picture cropped to the region (points times pixels per point,
// rounded, clamped to the picture), alpha made straight, as a Base64 PNG.
Reply screenshot_reply(const RgbaImage& image, const std::optional<Region>& region,
                       float pixels_per_point);

// `now` is seconds since the process clock origin.
void run_step(Link& link, Host& host, double now);

}  // namespace folionix::ui::control
