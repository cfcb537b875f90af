#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/dialog_thread.hpp"
#include "jobs/folder_output.hpp"

// The main window's file dialogs: starting one on its own thread, and the frame's step that
// applies their answers.
namespace folionix::ui {

struct AppCore;

using PickerContinuation = jobs::Continuation<AppCore>;

// A repaint target that runs the window's wake-up, so a dialog's answer is applied without
// waiting for input.
jobs::RepaintHandle wake_repaint(std::function<void()> wake);

// The handle through which workers and dialogs wake the window; none before the window exists.
jobs::RepaintHandle window_repaint(AppCore& app);

// The shown document and its change counter, which a dialog's answer is checked against.
jobs::DocumentState shown_document_state(const AppCore& app);

// The document an answer is bound to: none without an id; else the id with the change counter
// of the open document that has it now, or with no counter when no open document has it (the
// answer then applies only while that id is still absent and shown).
jobs::DocumentKey document_key_for(const AppCore& app, std::optional<std::uint64_t> document);

// Starts a dialog and answers true; when another one is still open, or no thread (or no picker)
// is there, the status line says so, the continuation is dropped and the answer is false, so a
// caller that waits for the result can reset its own state.
bool start_picker(AppCore& app, jobs::DialogRequest request, jobs::DocumentKey key,
                  PickerContinuation continuation);

// start_picker for the answer bound to `document` (see document_key_for).
bool launch_picker(AppCore& app, jobs::DialogRequest request, std::optional<std::uint64_t> document,
                   PickerContinuation continuation);

// Finished files whose names the caller fixed: refuses a name that is not a plain file name
// before any dialog, then asks for a folder (the dialog titled `title`) and writes every file
// into it in order; the status line says what was written or why not. A name already in the
// folder is never replaced: the new file gets "name (2).ext", "name (3).ext", ... A cancelled
// dialog writes nothing and says nothing.
void save_bytes_as(AppCore& app, std::vector<jobs::OutputFile> files, std::string title);

// The frame's last step: applies every answered dialog in the order they were answered.
void drain_picker_results(AppCore& app);

}  // namespace folionix::ui
