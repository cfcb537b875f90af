#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string_view>

// Whether the desktop prefers a dark theme, read from the settings portal or, without one, from
// the desktop's own interface settings.
namespace folionix::ui::theme {

// Set to "dark", "light" or "none" (no answer), this replaces the desktop's answer.
inline constexpr const char* platform_theme_variable = "FOLIONIX_PLATFORM_THEME";

// The portal's colour-scheme reply, as `gdbus call` prints it: 1 prefers dark, 2 prefers light,
// 0 (no preference) or anything else is no answer.
std::optional<bool> dark_from_portal_reply(std::string_view reply);
// The interface settings' color-scheme value, as `gsettings get` prints it.
std::optional<bool> dark_from_color_scheme(std::string_view value);
// The override's value; nothing when the variable is unset or holds something else.
std::optional<std::optional<bool>> dark_from_override(const char* value);

// Asks the desktop; may take up to about a second when a service does not answer.
std::optional<bool> query_platform_dark();

// Whether the desktop lets interfaces animate (GNOME's enable-animations), read from the settings
// portal or from the desktop's interface settings; none when neither says.
std::optional<bool> query_platform_animations();
// A boolean as `gdbus call` prints the portal's reply ("(<<true>>,)") or as `gsettings get` prints
// it ("true"); anything else is no answer.
std::optional<bool> bool_from_settings_reply(std::string_view reply);

// Re-reads the platform's theme at most once per interval and keeps the last answer between
// reads. In the background, a read runs on its own thread so the frame never waits for it.
class PlatformThemeWatch {
  public:
    using Query = std::function<std::optional<bool>()>;
    static constexpr double interval_seconds = 2;

    explicit PlatformThemeWatch(Query query, bool background = true);
    // The last answer; starts a new read when the interval has passed since the last one.
    std::optional<bool> poll(double now);
    // The last answer, without asking again.
    std::optional<bool> answer() const { return answer_; }

  private:
    Query query_;
    bool background_;
    double asked_at_ = -1e300;
    std::optional<bool> answer_;
    std::future<std::optional<bool>> pending_;
};

}  // namespace folionix::ui::theme
