/*
 * Copies the date pattern, date language and script switch between the stored record and the
 * session, one function per direction, so a field added to one needs its mirror in the other.
 */
#include "ui/prefs/session_settings.hpp"

namespace folionix::ui::prefs {

void session_from_settings(const settings::Settings& stored, engine::Engine& session) {
    session.date_format = stored.date_pattern;
    session.date_language = stored.date_language;
    session.javascript_off = stored.scripts_disabled;
}

void settings_from_session(const engine::Engine& session, settings::Settings& stored) {
    stored.date_pattern = session.date_format;
    stored.date_language = session.date_language;
    stored.scripts_disabled = session.javascript_off;
}

}  // namespace folionix::ui::prefs
