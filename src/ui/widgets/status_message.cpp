#include "ui/widgets/status_message.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace folionix::ui::widgets {

namespace {

// 0 means "not shown yet", so a first frame at input time 0 starts the clock just after it.
constexpr double kEarliestShownTime = 1e-9;

// The words of the interface's and the engine's failure messages ("Saving failed: …",
// "couldn't read …", "Redactions not applied: …"), matched in lower case.
constexpr std::array<std::string_view, 10> kFailureWords = {
    "failed",   "couldn't", "could not",  "can't",       "cannot",
    "unable",   "error",    "won't open", "not applied", "not allowed"};

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

StatusKind status_kind_of(std::string_view text) {
    const std::string lower = lower_ascii(text);
    for (std::string_view word : kFailureWords) {
        if (lower.find(word) != std::string::npos) return StatusKind::Error;
    }
    return StatusKind::Information;
}

std::optional<double> advance_status_message(std::optional<std::string>& text, double& since,
                                             double now, StatusKind kind, bool acted) {
    if (!text)
        return std::nullopt;
    // The action that caused a message is in the frame that first shows it: only a later
    // one ends an error.
    const bool first_frame = since == 0;
    if (first_frame)
        since = std::max(now, kEarliestShownTime);
    if (kind == StatusKind::Error) {
        if (acted && !first_frame && now > since) {
            text.reset();
            since = 0;
            return std::nullopt;
        }
        return std::numeric_limits<double>::infinity();
    }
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
    const float offset = panel_height > 0 ? panel_height + kProgressPanelMargin + 10 : 28;
    return {left + width / 2, top + height - offset, std::clamp(width - 64, 1.0f, 560.0f)};
}

}  // namespace folionix::ui::widgets
