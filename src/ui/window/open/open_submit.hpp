#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "jobs/open_worker.hpp"
#include "jobs/repaint.hpp"
#include "settings/recovery_meta.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/open/pending_open.hpp"

namespace folionix::ui {

struct AppCore;

// One document handed to the open worker, with what the frame needs once its answer arrives.
struct OpenRequest {
    jobs::open_worker::Submission submission;
    std::optional<settings::recovery::RecoveryMeta> recovery;
    FileRecord file_record;
    std::optional<LinkDestination> destination;
    std::optional<std::string> then_command;
    bool show_panel = false;
    std::optional<files::SessionPlace> session_place;
    // The retry of an open-password prompt: a wrong password asks again, whatever file it is.
    bool password_answer = false;
};

// The session's open options for a document the window will show at the destination or the
// session's page, when given, rather than at the document's own opening page.
engine::OpenOptions opening_options(const AppCore& app,
                                    const std::optional<LinkDestination>& destination,
                                    const std::optional<files::SessionPlace>& place);

// Queues the request on the application's open worker (starting it on first use) and records
// the pending open behind the ones already waiting. Returns the request number, or the refusal
// the caller shows as "Couldn't open {name}: {e}".
std::expected<std::uint64_t, std::string> submit_open(AppCore& app, OpenRequest request);

// The request opened at once on this thread, for an open asked before there is a window to
// wake: the pending open it gives (not queued) already holds its reply. The error is the refusal
// the caller shows as "Couldn't open {name}: {e}".
std::expected<PendingOpen, std::string> open_at_once(AppCore& app, OpenRequest request);

// Once per frame: a running worker wakes the window that is drawing now.
void refresh_open_notifier(AppCore& app);

}  // namespace folionix::ui
