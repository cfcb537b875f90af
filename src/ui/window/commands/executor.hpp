#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command_entry.hpp"

namespace folionix::ui {
struct App;
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {
struct PageDialogState;
}  // namespace folionix::ui::dialogs

namespace folionix::ui::widgets {
struct SidePanelsState;
}  // namespace folionix::ui::widgets

// The one entry through which every command runs: availability with the reason of a refusal,
// the guard that turns an internal failure into a status message, and the hand-over to the
// command's family.
namespace folionix::ui::commands {

// Whether the registry has the id (byte for byte).
bool is_registered(std::string_view id);

// Whether a registered command may run now; menus grey out what this refuses.
bool is_enabled(const App& app, const engine::CommandSpec& spec);

// Why a registered command cannot run now, in the interface language (the status message a
// refused run shows).
std::string refusal_text(const App& app, const engine::CommandSpec& spec);

// Runs a registered command: false for an unknown id (nothing shown) or a refused one (its
// reason shown); else true, or the outcome of `edit.copy` and the view history steps.
bool execute(App& app, std::string_view id);

// Runs `action` under the guard: any exception escaping it becomes the status message "That
// didn't work: an internal error stopped it ({m}). ..." and the answer true.
bool guarded(App& app, std::string_view id, const std::function<bool()>& action);

// execute, with any exception escaping a command turned into the status message "That didn't
// work: an internal error stopped it ({m}). ..."; true then.
bool run_guarded(App& app, std::string_view id);

// The entry of buttons, menus and panels: an id the registry doesn't know is answered from the
// tools catalogue; a document tool clicked on Home first asks for a document to open.
void invoke(App& app, std::string_view id);

// A registered command no family handles (none today): answered in the status line and
// recorded, so that it is neither silently ignored nor reported as done.
void not_available_yet(App& app, std::string_view id);

// The command families. Each runs `id` when it is one of its own and answers whether it was.
// `targets` are the pages a page command acts on (empty without a tab). The families of the
// parts above this layer are `App::command_families`; they are asked after the view and panel
// commands.
bool run_view_panel_command(App& app, std::string_view id, bool& outcome);
// The page commands read the page dialogs' kept choices and the side panels' requests.
bool run_page_command(AppCore& app, dialogs::PageDialogState& page_dialogs,
                      widgets::SidePanelsState& side_panels, std::string_view id,
                      const std::vector<std::uint64_t>& targets);
bool run_tool_command(App& app, std::string_view id, const std::vector<std::uint64_t>& targets);

}  // namespace folionix::ui::commands
