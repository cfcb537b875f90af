#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "jobs/busy_guard.hpp"
#include "jobs/continuation.hpp"
#include "jobs/file_picker.hpp"
#include "jobs/picker_queue.hpp"
#include "jobs/repaint.hpp"
#include "jobs/worker.hpp"
#include "log/log.hpp"

namespace folionix::jobs {

// Status-line texts of a dialog request (English; the caller translates them).
inline constexpr std::string_view kPickerBusyMessage =
    "Another file dialog is still open. Finish with it first.";
inline constexpr std::string_view kPickerStartFailedMessage =
    "Couldn't show the file picker. Please try again.";

inline constexpr const char* kPickerThreadName = "file-picker";

// What every dialog request shares, held by the application state. `control` ends a dialog still
// open (the application stops it at exit).
template <typename App>
struct DialogServices {
    SharedFilePicker picker;
    BusyFlag busy;
    SharedPickerQueue<App> queue;
    RepaintHandle repaint;  // absent before the window exists
    SharedDialogControl control;
};

enum class DialogStart : unsigned char {
    Started,
    Busy,         // another dialog is open: show kPickerBusyMessage, nothing started
    StartFailed,  // no thread: show kPickerStartFailedMessage; the busy flag is clear again
};

// Starts a named thread running the job (start_worker unless a test puts another in its place).
using ThreadStarter = std::function<std::expected<void, platform::Error>(std::optional<std::string>, Job)>;

// The body of a dialog thread: waits for the answer, queues it with the continuation, and only
// then gives up the busy flag to the interface thread (which clears it when it drains the
// answer), so the flag can never be cleared while an answer is still on its way. A dialog that
// fails ends without an answer: the armed guard clears the flag and the continuation is dropped.
template <typename App>
void run_dialog_thread(DialogServices<App> services, DialogRequest request, DocumentKey key,
                       Continuation<App> continuation, BusyGuard guard) {
    DialogAnswer answer = services.picker->show(request, *services.control);
    if (!answer) {
        log::warn("jobs", "file dialog \"{}\" ended without an answer: {}", request.title,
                  answer.error());
        return;
    }
    services.queue->push(PickerOutcome<App>{key, std::move(*answer), std::move(continuation)});
    guard.disarm();
    request_repaint(services.repaint);
}

// Starts one dialog (interface thread). At most one dialog exists at a time: the busy flag's
// exchange is the only test-and-set.
template <typename App>
DialogStart start_file_dialog(const DialogServices<App>& services, DialogRequest request,
                              DocumentKey key, Continuation<App> continuation,
                              const ThreadStarter& starter = {}) {
    if (!try_mark_busy(services.busy)) {
        return DialogStart::Busy;
    }
    BusyGuard guard(services.busy, services.repaint);
    Job job = [services, request = std::move(request), key,
               continuation = std::move(continuation), guard = std::move(guard)]() mutable {
        run_dialog_thread(std::move(services), std::move(request), key, std::move(continuation),
                          std::move(guard));
    };
    auto started = starter ? starter(std::string(kPickerThreadName), std::move(job))
                           : start_worker(std::string(kPickerThreadName), std::move(job));
    if (!started) {
        // The job, and with it the armed guard, was released unrun; make sure of the flag anyway.
        clear_busy(services.busy);
        log::warn("jobs", "couldn't start the file dialog thread: {}", started.error());
        return DialogStart::StartFailed;
    }
    return DialogStart::Started;
}

}  // namespace folionix::jobs
