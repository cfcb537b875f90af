#pragma once

#include <optional>
#include <string>

#include "ui/window/files/save_job.hpp"
#include "ui/window/frame/toasts.hpp"

// Which running job the progress card shows: a save, else an export, else the optimisation, else
// a comparison, else the oldest print job (an Action Wizard run tells its progress on the status
// line). The card is drawn from this and the
// automation's state reports it, so both always name the same job.
namespace folionix::ui::toasts {

enum class CardJob { Save, Export, Optimize, Compare, Print };

struct ShownCard {
    ToastJob job;
    CardJob source = CardJob::Export;
};

// A running save (`saving`) comes before every other job: the document waits for it.
std::optional<ShownCard> shown_job_card(const exports::State& exports, const ToolRecords& tools,
                                        const printing::State& printing,
                                        std::optional<ToastJob> saving = std::nullopt);

// The running save's card, from what it shows; none without one. Cancellable until pressed.
std::optional<ToastJob> save_toast(const std::optional<files::ShownSave>& saving);

// The card of an edit running on a worker (`title`, its undo name), which its document waits for
// as for a save; its Cancel gives the edit up (editing::cancel_running_edit). None without one.
// `fraction` is the share of its work done as its worker last told it.
std::optional<ToastJob> edit_toast(const std::optional<std::string>& title, float fraction);

// The Cancel of the card: asks the job it showed to stop (a print job has none; a save is
// stopped by its own owner).
void cancel_card_job(CardJob source, exports::State& exports, ToolRecords& tools);

}  // namespace folionix::ui::toasts
