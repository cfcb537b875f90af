#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/error.hpp"
#include "engine/output/optimize_document.hpp"
#include "redact/sanitize/scan.hpp"
#include "ui/dialogs/optimize_form.hpp"

// The optimiser's job as the interface runs it: the settings taken from the form, the record
// the worker and the interface share, the worker's body and the texts of its progress.
namespace folionix::ui::optimize {

// The dialog's form as the optimiser's settings, field by field.
folionix::optimize::Options optimizer_options(const OptimizerForm& form);

// The hidden-information kinds ticked, as the codes of their removal.
std::vector<std::uint8_t> hidden_categories(const OptimizerForm& form);

// Runs the optimisation under a guard: a failure inside it that would end the thread becomes an
// error with its message ("unknown error" when it has none); it is never taken for a cancel.
std::expected<engine::OptimizeResult, engine::Error> run_optimize_job(
    engine::OptimizeInput input, const engine::OptimizeProgress& progress);

// What the progress card shows for a stage: its text and how far the bar is.
struct StageView {
    std::string text;
    float fraction = 0;
};
StageView stage_view(const engine::OptimizeStage& stage, bool cancelling);

// "; 3 images optimized, 2 items discarded" for the saved-copy message of the Optimize dialog;
// empty when nothing of either was done.
std::string optimize_summary(const folionix::optimize::Report& report,
                             std::uint64_t items_discarded);

// Whether a copy of `after` bytes made from `before` bytes is worth offering. A copy that is
// no smaller is still offered from the Optimize dialog when it removed something the user
// asked to be gone (a thumbnail, a link, hidden information): only then is it more than a
// rewrite of the original that costs bytes.
bool copy_worth_saving(std::uint64_t before, std::uint64_t after, bool advanced,
                       const folionix::optimize::Report& report, std::uint64_t items_discarded);

}  // namespace folionix::ui::optimize
