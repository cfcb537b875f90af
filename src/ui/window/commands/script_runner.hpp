#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/script_report.hpp"

namespace folionix::engine {
class Engine;
}

namespace folionix::ui::js {

// What one script run on a document gave back.
struct ScriptRun {
    std::optional<std::string> script_error;  // the script ended with this error
    std::optional<std::string> value;         // its completion value, when it produced one
    engine::js::ScriptReport effects;         // what it asked of the interface
};

// Runs a script, with no field and no trigger, on the open document of this id. The error is the
// engine's: the script did not run at all.
using ScriptRunner = std::function<std::expected<ScriptRun, std::string>(
    std::uint64_t document_id, std::string_view script)>;

// The console's runner over the session's script host: the user's own scripts, which neither
// stop for nor turn off the form's scripts. The engine outlives it.
ScriptRunner document_script_runner(engine::Engine& engine);

}  // namespace folionix::ui::js
