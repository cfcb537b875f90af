#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "optimize/options.hpp"
#include "ui/dialogs/export_options.hpp"

namespace folionix::engine {
class Engine;
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::settings {
struct DocumentTab;
}  // namespace folionix::settings

namespace folionix::ui {
struct App;
struct AppCore;
struct ToolRecords;
}  // namespace folionix::ui

// The background work the tool dialogs start: exporting pages, writing an optimised copy, and
// the checks and recognition whose engines this build lacks.
namespace folionix::ui::tool_jobs {

// Export after the dialog closed, with its choices: the typed paragraph and a queued gesture
// committed first (the export goes on once a commit on a worker is in), copying allowed, a file
// or folder asked for; the pages are then drawn and written on an "export" thread that reports
// through the status line.
void export_from_dialog(App& app);

// Reduce: the quick reduction (File > Reduce file size), whose copy is named
// "{stem} (reduced).pdf". Advanced: the PDF Optimizer's run, which reports what it did.
enum class OptimizeMode : std::uint8_t { Reduce, Advanced };

// Writes an optimised copy of the current document on a "folionix-optimize" thread with these
// options, taking out the hidden-data categories `hidden` (redact::sanitize::HiddenCategory
// codes), and offers it for saving when it came out smaller.
void start_optimize(App& app, OptimizeMode mode, const folionix::optimize::Options& options,
                    const std::vector<std::uint8_t>& hidden);
// The Standard preset, no hidden data taken out.
void reduce_file_size(App& app);

// An optimised copy waiting for its place: the report's tail, the document's size before and
// the optimised bytes.
struct SavedCopy {
    std::string detail;
    std::uint64_t before = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};
// Writes the copy atomically to `path` and reports "Saved {place}: {before} → {after} (…)" or
// "Couldn't write {path}: {e}" on the status line.
void save_optimized_copy(AppCore& app, const SavedCopy& copy, const std::filesystem::path& path);

// "Start Checking" of the options dialog: the document's skipped rules count again, then a run.
void start_checking(AppCore& app, ToolRecords& records);
// Text recognition over the dialog's options.
void start_recognition(App& app);

// Commits the Set Alternate Text dialog's changes as one undoable step.
void save_alt_text(App& app);

// Reads the figures of the tab's document (none: no tab) for the Set Alternate Text dialog.
void load_alt_text(ToolRecords& records, const engine::Engine& engine,
                   const settings::DocumentTab* tab);

// Measures the document (none: nothing to measure) for the Space Audit.
void measure_space(ToolRecords& records, const engine::OpenDocument* doc);

}  // namespace folionix::ui::tool_jobs

namespace folionix::ui::optimize_ui {
// The PDF Optimizer's OK: Advanced with the dialog's settings and removals.
void start_advanced(App& app);
}  // namespace folionix::ui::optimize_ui

namespace folionix::ui::a11y_ui {
// The accessibility checker over the dialog's options; its report is kept for the
// Accessibility page and, when the options ask for it, saved.
void run_checker(AppCore& app, ToolRecords& records);
// The check of the rules about untagged content alone, on every page.
void find_untagged_content(AppCore& app, ToolRecords& records);
// Saves the kept report of the current document as HTML, checking it first when none is kept.
void save_report(AppCore& app, ToolRecords& records);
}  // namespace folionix::ui::a11y_ui
