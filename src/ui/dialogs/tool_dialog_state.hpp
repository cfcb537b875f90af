#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/error.hpp"
#include "jobs/channel.hpp"
#include "optimize/options.hpp"
#include "ui/compare/compare_job.hpp"
#include "ui/commands/optimize_job.hpp"
#include "ui/dialogs/accessibility_check.hpp"
#include "ui/dialogs/accessibility_options.hpp"
#include "ui/dialogs/alt_text.hpp"
#include "ui/dialogs/export_options.hpp"
#include "ui/dialogs/optimize_form.hpp"
#include "ui/dialogs/pdfa_state.hpp"
#include "ui/dialogs/recognize_options.hpp"
#include "ui/dialogs/space_audit.hpp"
#include "ui/dialogs/word_count.hpp"
#include "ui/menus/export_file.hpp"
#include "ui/menus/panel_routines.hpp"

namespace folionix::jobs {
struct OcrPagesProgress;
struct OcrFilesProgress;
struct ActionProgress;
}  // namespace folionix::jobs

// The tool dialogs' records in the application state: their choices outlive the dialogs for
// the run, and so do the counts and jobs they started.
namespace folionix::ui {

// An optimised copy as the worker hands it back: its bytes and the size it was made from.
struct OptimizedCopy {
    std::vector<std::uint8_t> bytes;
    std::uint64_t original_size = 0;
    std::string name;  // the copy's file name
    std::uint64_t document_id = 0;
    bool advanced = false;  // from the Optimize dialog, which offers a copy that removed something
        folionix::optimize::Report report;
    std::uint64_t items_discarded = 0;  // hidden information removed before the pass
};

// The optimisation running in the background: its result channel and the record it shares
// with the interface for progress and Cancel.
struct OptimizeJob {
    std::shared_ptr<jobs::Receiver<std::expected<OptimizedCopy, engine::Error>>> receiver;
    std::shared_ptr<panels::OptimizeShared> state;
    std::uint64_t document_id = 0;  // whose copy it makes
};

// Text recognition over pages of an open document: the record its worker hands the result
// through, the document state the pages were read from (the words are committed only to that
// state), and the progress record the worker reports to and learns of a cancel from.
struct PageOcrRun {
    std::shared_ptr<jobs::OcrPagesProgress> progress;
    std::uint64_t document_id = 0;
    std::uint64_t revision = 0;
    std::shared_ptr<job_progress::JobProgress> steps = std::make_shared<job_progress::JobProgress>();
};

struct ToolRecords {
    WordCountState word_count;
    ExportOptions export_options;
    optimize::OptimizerForm optimizer;
    std::vector<optimize::SpaceUsage> space_audit;
    pdfa::PdfaState pdfa;
    a11y_ui::CheckerOptions checker;
    a11y_ui::CheckerState checker_state;  // the latest check's report
    a11y_ui::SkippedRules skipped_rules;
    alt::AltTextState alt_text;
    bool alt_text_loaded = false;  // the figures were read for the dialog now open
    ocr::OcrOptions ocr;

    // The optimisation running in the background, if any.
    std::optional<OptimizeJob> optimize_job;
    // Text recognition running in the background: one job over pages, one over files.
    std::optional<PageOcrRun> page_ocr_job;
    std::shared_ptr<jobs::OcrFilesProgress> file_ocr_job;
    // The Action Wizard's run over files, if one is going.
    std::shared_ptr<jobs::ActionProgress> action_run;
    // Comparing two open documents, while it runs.
    std::optional<compare::CompareJob> compare_job;
    bool polls_installed = false;
    bool ocr_poll_installed = false;
    bool action_poll_installed = false;
    bool compare_poll_installed = false;
};

}  // namespace folionix::ui
