#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/frame/frame_input.hpp"
#include "ui/window/frame/popup_owner.hpp"
#include "ui/window/native/file_pickers.hpp"

// The groups of steps of the frame's logic, in the order `App::update` runs them.
namespace folionix::ui {

struct App;
struct AppCore;
struct QueuedCommand;

namespace combine {
struct CombineState;
}  // namespace combine

// Makes the language with this tag (any case) the thread's language; "auto" gives the start-up
// choice.
void install_language(const std::string& tag);

void apply_pending_opens(App& app);
// The theme, fonts, interface zoom, motion and wheel zoom for this frame; `frame_ready` once the
// fonts of the first frame are in, `shown_content` once a document, the combine workspace, a
// dialog or a password prompt was shown.
void apply_appearance(AppCore& app, const combine::CombineState& combine, bool& frame_ready,
                      bool& shown_content, FrameInput& input, WindowCommands& commands);
void apply_handover_queues(App& app);
void apply_external_requests(App& app, WindowCommands& commands);
void apply_quit_and_close(App& app, FrameInput& input, WindowCommands& commands);
// Closes the window in this frame once every unsaved document was answered for.
void close_if_allowed(App& app, WindowCommands& commands);
void run_periodic_tasks(App& app, FrameInput& input, WindowCommands& commands);
void poll_update_check(App& app);
void poll_printing(App& app, WindowCommands& commands);
// Escape closes the topmost pop-up (a menu, not a dialog) before any key runs; a document or
// side panel that goes away takes its pop-ups with it.
// `last_owner`: what the pop-ups belonged to in the last frame.
void close_left_popups(AppCore& app, std::optional<PopupOwner>& last_owner, FrameInput& input);
// After the frame's windows: a menu or pop-up that grew past the window's edge moves back inside
// (it keeps where it opened, so from the next frame on it is drawn there).
void keep_popups_inside();
void apply_keyboard(App& app, FrameInput& input, WindowCommands& commands);
// Ends the pointer gestures of every tab but the one in front of a focused window.
void settle_window_focus(AppCore& app, const FrameInput& input);
void run_queued_commands(App& app, std::vector<QueuedCommand> queued);
void poll_export(App& app, WindowCommands& commands);
void apply_picked_files(App& app);

// Seconds between recovery autosaves.
inline constexpr double autosave_interval = 60.0;
inline constexpr double motion_probe_interval = 2.0;

}  // namespace folionix::ui
