#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "jobs/worker.hpp"
#include "platform/error.hpp"

namespace folionix::ui {
struct AppCore;
}

// An edit whose work grows with the page's content or with what it carries runs on a worker while
// the window goes on showing its document, as a save does: the session refuses other changes to
// the document meanwhile, the progress card names the edit, and the changed document becomes one
// undoable revision when the worker reports, the view following it as after any edit.
namespace folionix::ui::editing {

struct RunningEdit;

// What the edit path keeps between frames: the edit running on a worker, one at a time.
struct EditWork {
    std::shared_ptr<RunningEdit> running;
    // Starts the worker of an edit (a detached thread when empty); a test may hold the work to
    // look at the window meanwhile.
    std::function<std::expected<void, platform::Error>(jobs::Job)> launch;
};

// Whether an edit's work grows with what it carries or with the page's content, so that it goes
// to a worker: retyping a paragraph, an import of form data, and fields given long values.
bool grows_with_content(const engine::EditOp& op);

// How apply_edit_off_frame went: the edit is in the document, runs on a worker, or failed (the
// status line says why).
enum class EditStart : std::uint8_t { Applied, Started, Failed };

// apply_edit, except that an edit whose work grows with the page's content goes to a worker while
// there is a window (without one, in tests and batch runs, it is applied at once). `then` runs
// once the edit is in the document; never after a failure. `cancelled` runs when the user gives
// the edit up on its card (cancel_running_edit) or the worker's edit fails, to give back what
// the edit was made from.
EditStart apply_edit_off_frame(AppCore& app, engine::EditOp op,
                               std::function<void(AppCore&)> then = {},
                               std::function<void(AppCore&)> cancelled = {});
// The same on the document of tab `index`, which need not be the active one.
EditStart apply_edit_off_frame_to(AppCore& app, std::size_t index, engine::EditOp op,
                                  std::function<void(AppCore&)> then = {},
                                  std::function<void(AppCore&)> cancelled = {});

// Whether an edit of the document runs on a worker.
bool edit_running_of(const AppCore& app, std::uint64_t document);

// When an edit of the document runs on a worker, `then` runs once it is in the document (after
// what the edit itself was to run then), and true; false, `then` dropped, when none runs.
bool after_running_edit(AppCore& app, std::uint64_t document, std::function<void(AppCore&)> then);

// The edit of the document running on a worker, as it was asked for; none when none runs.
const engine::EditOp* running_edit_op(const AppCore& app, std::uint64_t document);

// The running edit's undo name as the status line shows it, for its progress card; none
// without one.
std::optional<std::string> running_edit_title(const AppCore& app);
// The share of the running edit's work done as its worker last told it, 0 to 1 (0 without one):
// its card's bar.
float running_edit_fraction(const AppCore& app);

// The Cancel of the running edit's card: the document keeps what it had and may be changed again
// at once, the worker's outcome is dropped when it reports, what waited for the edit does not
// run, and the status line says the edit was not applied before the edit's own `cancelled` runs.
// False when no edit runs.
bool cancel_running_edit(AppCore& app);

// Once a frame: takes the running edit's outcome when its worker reported.
void poll_edit(AppCore& app);

}  // namespace folionix::ui::editing
