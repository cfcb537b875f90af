#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "jobs/channel.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/wait/wait_work.hpp"

namespace folionix::engine {
struct DetachedSave;
}

// The save that runs on a worker while the window goes on showing its document: one at a time.
// The worker stores bytes made from a detached copy (engine::begin_save); the window takes them
// as the document's state when the worker reports, and the session refuses changes to the
// document meanwhile.
namespace folionix::ui::files {

struct RunningSave {
    std::uint64_t document = 0;
    std::filesystem::path target;
    std::string name;  // the document's name when the save began, for the messages
    AfterSave then;
    std::shared_ptr<engine::DetachedSave> copy;
    std::shared_ptr<WaitProgress> progress = std::make_shared<WaitProgress>();
    std::shared_ptr<jobs::Receiver<StoredFile>> result;
    double started = 0;  // steady-clock seconds
    // A quit asked for during the save goes on once it ended.
    bool quit_after = false;
};

// Whether a save runs, and of which document.
bool save_running(const AppCore& app);
bool save_running_of(const AppCore& app, std::uint64_t document);

// While a save runs, the refusal of closing the document being saved or starting a second save
// (one runs at a time; other documents may change meanwhile): "Wait for the save of {name} to
// end". None when no save runs.
std::optional<std::string> save_refusal(const AppCore& app);

// What the running save's progress card shows ("Saving NAME", "Cancelling" once its Cancel was
// pressed) and the automation's state reports.
struct ShownSave {
    std::string title;
    float fraction = 0;  // 0 to 1
    bool stopping = false;
    double seconds = 0;  // since it started
};
std::optional<ShownSave> shown_save(const AppCore& app);
// The card's Cancel: the worker stops before the file is replaced, which keeps the old file as
// it was. False when no save runs.
bool cancel_save(AppCore& app);

}  // namespace folionix::ui::files
