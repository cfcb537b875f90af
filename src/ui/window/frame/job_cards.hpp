#pragma once

#include <optional>

#include "ui/window/frame/toasts.hpp"

// Which running job the progress card shows: an export, else the optimisation, else an Action
// Wizard run, else a comparison, else the oldest print job. The card is drawn from this and the
// automation's state reports it, so both always name the same job.
namespace folionix::ui::toasts {

enum class CardJob { Export, Optimize, Action, Compare, Print };

struct ShownCard {
    ToastJob job;
    CardJob source = CardJob::Export;
};

std::optional<ShownCard> shown_job_card(const exports::State& exports, const ToolRecords& tools,
                                        const printing::State& printing);

// The Cancel of the card: asks the job it showed to stop (a print job has none).
void cancel_card_job(CardJob source, exports::State& exports, ToolRecords& tools);

}  // namespace folionix::ui::toasts
