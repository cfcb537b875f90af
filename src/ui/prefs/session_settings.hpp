#pragma once

#include "engine/session/engine.hpp"
#include "settings/settings_record.hpp"

namespace folionix::ui::prefs {

// The document session's date and script settings follow the stored settings record, which is
// what is saved; while Preferences edits them the record follows the session back.
void session_from_settings(const settings::Settings& stored, engine::Engine& session);
void settings_from_session(const engine::Engine& session, settings::Settings& stored);

}  // namespace folionix::ui::prefs
