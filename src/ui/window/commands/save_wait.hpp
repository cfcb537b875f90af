#pragma once

#include <string>
#include <string_view>

#include "engine/commands/command_entry.hpp"

// While a document is saved on a worker (files/save_job.hpp) it stays shown, and what would
// change it waits: the session refuses its changes, and the commands say so before they start.
namespace folionix::ui::commands {

// Whether the command waits for the running save of the document it acts on: it would change
// the document (edits, comments, forms, pages, security, undo and redo), revert it or save it.
bool waits_for_save(const engine::CommandSpec& spec);

// "Wait for the save of {name} to end".
std::string save_wait_text(std::string_view name);

}  // namespace folionix::ui::commands
