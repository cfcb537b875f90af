/*
 * Applies a list of options either at once or from a later frame, with app.launch_options holding
 * it in between. Both ways test the same condition and end in the same loop.
 */
#include "ui/window/open/launch_options.hpp"

#include "log/log.hpp"
#include "settings/option_parser.hpp"
#include "ui/prefs/session_settings.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui {

namespace {

bool launch_files_opening(const AppCore& app) {
    return !app.opening.pending_opens.empty() || app.prompts.open_password_prompt.has_value();
}

void apply_now(AppCore& app, const LaunchOptions& options) {
    for (const auto& [name, value] : options) {
        if (auto applied = settings::parse_option(app, name, value); !applied) {
            log::warn("folionix", "--{} {}: {}", name, value, applied.error());
        }
    }
    // The session's date and script settings are kept in the settings record until now.
    prefs::session_from_settings(app.settings, app.engine);
}

}  // namespace

void apply_launch_options_when_opened(AppCore& app, LaunchOptions options) {
    if (launch_files_opening(app)) {
        // A list still waiting here is replaced, not added to.
        app.launch_options = std::move(options);
        return;
    }
    apply_now(app, options);
}

void apply_launch_options_kept(AppCore& app) {
    if (!app.launch_options || launch_files_opening(app)) return;
    // Taken out and reset before it is applied, so the next frame finds nothing kept and can't
    // apply it twice.
    const LaunchOptions options = std::move(*app.launch_options);
    app.launch_options.reset();
    apply_now(app, options);
}

}  // namespace folionix::ui
