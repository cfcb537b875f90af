/*
 * Turns the state of running jobs into at most one progress card, by a fixed order of precedence,
 * and passes a press of Cancel back as a flag. Each builder yields nothing when its job is absent,
 * so the first that yields wins: the caller's save or edit, the export, the comparison and, in
 * shown_job_card alone, the overlay last. The export, comparison and optimiser records are guarded
 * by their own mutexes, which are held while their fields are read or set.
 */
#include "ui/window/frame/job_cards.hpp"

#include <algorithm>
#include <mutex>

#include "i18n/lookup.hpp"
#include "ui/compare/compare_job.hpp"
#include "ui/dialogs/export_state.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/toasts/toast_rules.hpp"

namespace folionix::ui::toasts {

namespace {

std::optional<ToastJob> export_card(const exports::State& exports) {
    if (!exports.job)
        return std::nullopt;
    // Cancel stops the export between pages, and nothing is written once it was asked for.
    ToastJob job{std::string(i18n::tr("Exporting")), 0, true};
    // One lock covers the tests and both counts, so the share is built from a matching pair of
    // done and total.
    std::lock_guard lock(exports.job->mutex);
    if (!exports.job->running || exports.job->result)
        return std::nullopt;
    if (exports.job->cancel_requested)
        return std::nullopt;
    // A total of 0 leaves the fraction at 0 instead of dividing by zero; 3 done of 12 gives 0.25.
    if (exports.job->total > 0)
        job.fraction =
            static_cast<float>(exports.job->done) / static_cast<float>(exports.job->total);
    return job;
}

// Comparing two documents: the page it is at; Cancel stops it before the next page.
std::optional<ToastJob> compare_card(const ToolRecords& tools) {
    if (!tools.compare_job)
        return std::nullopt;
    compare::CompareProgress& run = *tools.compare_job->progress;
    std::lock_guard lock(run.mutex);
    if (run.result || run.cancel)
        return std::nullopt;
    // A total of 0 counts as 1 here, so the division is defined, and done is capped at it: 5 of 4
    // gives a share of 1. The text gets the raw counts.
    const std::uint64_t total = std::max<std::uint64_t>(run.total, 1);
    return ToastJob{compare::compare_progress_text(run.done, run.total),
                    static_cast<float>(std::min(run.done, total)) / static_cast<float>(total),
                    true};
}

}  // namespace

std::optional<ShownCard> toast_job_card(const exports::State& exports, const ToolRecords& tools,
                                        std::optional<ToastJob> saving) {
    if (saving) return ShownCard{std::move(*saving), CardJob::Save};
    if (auto job = export_card(exports))
        return ShownCard{std::move(*job), CardJob::Export};
    if (auto job = compare_card(tools))
        return ShownCard{std::move(*job), CardJob::Compare};
    return std::nullopt;
}

std::optional<ShownCard> shown_job_card(const exports::State& exports, const ToolRecords& tools,
                                        const widgets::JobProgressOverlay& overlay,
                                        std::optional<ToastJob> saving) {
    // `saving` is moved into the call, so it must not be read after this line.
    if (auto toast = toast_job_card(exports, tools, std::move(saving))) return toast;
    if (!overlay.label) return std::nullopt;
    // The optimiser can be stopped until its Cancel was pressed; a print job runs until the
    // spooler has the document.
    bool cancellable = false;
    if (overlay.job) {
        std::lock_guard lock(overlay.job->mutex);
        cancellable = !overlay.job->cancel_requested;
    }
    return ShownCard{ToastJob{*overlay.label, widgets::overlay_fraction(overlay.fraction),
                              cancellable},
                     overlay.job ? CardJob::Optimize : CardJob::Print};
}

// A save being stopped keeps its card and only loses its Cancel, whereas an export or comparison
// drops its card once its flag is set.
std::optional<ToastJob> save_toast(const std::optional<files::ShownSave>& saving) {
    if (!saving) return std::nullopt;
    return ToastJob{saving->title, saving->fraction, !saving->stopping};
}

std::optional<ToastJob> edit_toast(const std::optional<std::string>& title, float fraction) {
    if (!title) return std::nullopt;
    return ToastJob{*title, std::clamp(fraction, 0.0f, 1.0f), true};
}

// The job that `source` names must exist, since its pointer is followed without a test. Save,
// Optimize and Print pass through with nothing done.
void cancel_card_job(CardJob source, exports::State& exports, ToolRecords& tools) {
    if (source == CardJob::Export) {
        std::lock_guard lock(exports.job->mutex);
        exports.job->cancel_requested = true;
    } else if (source == CardJob::Compare) {
        // Nothing of a stopped comparison is shown: what was shown before stays.
        std::lock_guard lock(tools.compare_job->progress->mutex);
        tools.compare_job->progress->cancel = true;
    }
}

}  // namespace folionix::ui::toasts
