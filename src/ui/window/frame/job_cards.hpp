#pragma once

#include <optional>
#include <string>

#include "ui/window/files/save_job.hpp"
#include "ui/window/frame/job_progress_overlay.hpp"
#include "ui/window/frame/toasts.hpp"

// Which running job shows its progress, and where. The optimiser and the print jobs tell theirs on
// the card over the middle of the window (`widgets::JobProgressOverlay`), which they fill; a save,
// else an edit on a worker, else an export, else a comparison on the progress toast at the bottom
// (an Action Wizard run tells its progress on the status line). A job is on one of the two only,
// so the window never shows one job at two different shares.
namespace folionix::ui::toasts {

enum class CardJob { Save, Export, Optimize, Compare, Print };

struct ShownCard {
    ToastJob job;
    CardJob source = CardJob::Export;
};

// The job on the progress toast. A running save or edit (`saving`) comes before every other job:
// the document waits for it.
std::optional<ShownCard> toast_job_card(const exports::State& exports, const ToolRecords& tools,
                                        std::optional<ToastJob> saving = std::nullopt);

// The job whose progress the window shows, as the automation's state reports it: the toast's,
// else the card's (the optimiser or a print job, read from what the card draws).
std::optional<ShownCard> shown_job_card(const exports::State& exports, const ToolRecords& tools,
                                        const widgets::JobProgressOverlay& overlay,
                                        std::optional<ToastJob> saving = std::nullopt);

// The running save's card, from what it shows; none without one. Cancellable until pressed.
std::optional<ToastJob> save_toast(const std::optional<files::ShownSave>& saving);

// The card of an edit running on a worker (`title`, its undo name), which its document waits for
// as for a save; its Cancel gives the edit up (editing::cancel_running_edit). None without one.
// `fraction` is the share of its work done as its worker last told it.
std::optional<ToastJob> edit_toast(const std::optional<std::string>& title, float fraction);

// The toast's Cancel: asks the job it showed to stop (a save is stopped by its own owner).
void cancel_card_job(CardJob source, exports::State& exports, ToolRecords& tools);

}  // namespace folionix::ui::toasts
