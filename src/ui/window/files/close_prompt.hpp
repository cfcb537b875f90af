#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace folionix::ui {
struct App;

// What the user chose in the save prompt, by the values its buttons hand over; `None` while
// nothing was chosen in the current frame.
enum class SaveChoice : std::uint8_t { DontSave = 0, Save = 1, Cancel = 2, None = 255 };

}

// Closing tabs and the window without losing work: what has nothing unsaved closes at once, the
// rest waits for the unsaved-changes prompt, one document at a time in tab order.
namespace folionix::ui::commands {

// Closes the tab, or asks first when closing would lose something.
void close_tab_with_prompt(App& app, std::size_t tab);

// Closes every tab with nothing to lose (last to first); the others are asked about in turn.
void close_all_tabs(App& app);

// Quitting: with nothing unsaved the window may close at once (`close_allowed`); otherwise the
// prompt asks about each unsaved document in tab order.
void request_quit(App& app);

// The tab the pending close asks about: the request's own tab for a close of one document, else
// the first tab with unsaved changes. The prompt names it and its answer goes to it.
std::optional<std::size_t> asked_tab(const App& app);

}  // namespace folionix::ui::commands

namespace folionix::ui::files {

// Applies the prompt's choice to the pending close and closes the prompt. With no close pending
// there is nothing to answer: only the prompt goes. The window closes through `close_allowed`,
// which the frame reads after the answer.
void save_with_prompt(App& app, SaveChoice choice);

}  // namespace folionix::ui::files
