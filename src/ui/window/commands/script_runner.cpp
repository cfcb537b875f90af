/*
 * Wraps the engine's console-script call in a callable that turns its error into text.
 */
#include "ui/window/commands/script_runner.hpp"

#include "engine/commands/field_action.hpp"

namespace folionix::ui::js {

ScriptRunner document_script_runner(engine::Engine& engine) {
    // The engine is captured by reference, so it must outlive the returned runner and each copy of
    // it.
    return [&engine](std::uint64_t document_id,
                     std::string_view script) -> std::expected<ScriptRun, std::string> {
        auto run = engine::js::run_console_script(engine, document_id, script);
        if (!run) return std::unexpected(run.error().to_string());
        return ScriptRun{std::move(run->script_error), std::move(run->value),
                         std::move(run->report)};
    };
}

}  // namespace folionix::ui::js
