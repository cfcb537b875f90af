#pragma once

#include <functional>

#include "jobs/dialog_thread.hpp"
#include "ui/window/app.hpp"

// The main window's file dialogs: starting one on its own thread, and the frame's step that
// applies their answers.
namespace folionix::ui {

using PickerContinuation = jobs::Continuation<App>;

// A repaint target that runs the window's wake-up, so a dialog's answer is applied without
// waiting for input.
jobs::RepaintHandle wake_repaint(std::function<void()> wake);

// The shown document and its change counter, which a dialog's answer is checked against.
jobs::DocumentState shown_document_state(const App& app);

// Starts a dialog; when another one is still open, or no thread (or no picker) is there, the
// status line says so and nothing else happens.
void start_picker(App& app, jobs::DialogRequest request, jobs::DocumentKey key,
                  PickerContinuation continuation);

// File > Open: several files, PDF first, then images and text; every chosen file is opened.
void pick_files_to_open(App& app);

// The frame's last step: applies every answered dialog in the order they were answered.
void drain_picker_results(App& app);

}  // namespace folionix::ui
