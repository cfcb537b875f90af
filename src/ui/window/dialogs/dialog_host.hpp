#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "ui/dialogs/accessibility_options.hpp"
#include "ui/dialogs/comment_summary.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/export_options.hpp"
#include "ui/dialogs/number_pages.hpp"
#include "ui/dialogs/page_boxes.hpp"
#include "ui/dialogs/page_dialogs.hpp"
#include "ui/dialogs/recognize_options.hpp"
#include "ui/dialogs/replace_pages.hpp"
#include "ui/dialogs/space_audit.hpp"
#include "settings/enums.hpp"
#include "settings/recovery_meta.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::engine {
class Engine;
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::settings {
struct DocumentTab;
}  // namespace folionix::settings

namespace folionix::settings::recovery {
struct RecoverySession;
}  // namespace folionix::settings::recovery

namespace folionix::ui {
struct App;
struct AppCore;
struct DocumentTab;
struct ToolRecords;
struct WordCountState;
}  // namespace folionix::ui

namespace folionix::ui::files {
struct FileState;
}  // namespace folionix::ui::files

namespace folionix::ui::pdfa {
struct PdfaState;
}  // namespace folionix::ui::pdfa

namespace folionix::ui::printing {
struct State;
}  // namespace folionix::ui::printing

// The dialog host: the body of the open dialog, drawn inside the pump's "dialog" modal, with the
// standard button row under the dialogs that take it. Bodies only change their own working
// record in the application state; what they decide goes into the frame's outcome.
namespace folionix::ui::dialogs {

struct PageToolDialogs;

void show_dialog(App& app, DialogOutcome& outcome);

// The "dialog" modal's content: the prompt style over the open dialog as the host draws it,
// nothing more.
void dialog_host_content(App& app, DialogOutcome& outcome, const theme::Palette& palette);

// Readies the working record of a dialog the first frame it shows, whoever opened it (a
// command, a menu, an automation option): the rotate range ends at the last page, the extract
// name is the document's.
void prepare_dialog(App& app);

// The current tab's pages as the page dialogs see them; empty without a document tab.
PageScope page_scope(const AppCore& app);

// The standard row of Split, NumberPages, Recovery and the dialogs without buttons of their own.
void common_footer(const App& app, DialogOutcome& outcome);

// Bodies, one per dialog.
void about_body(App& app, DialogOutcome& outcome);
// Revert asks about the shown document; Save over the changed file about the one whose save
// is held; the recovery offer lists what earlier runs left (it closes when nothing is left).
void revert_body(const engine::OpenDocument* doc, DialogOutcome& outcome);
// "Revert" (revert and close) and "Cancel" (close).
void revert_buttons(DialogOutcome& outcome);
// "Save anyway" (save_anyway), "Save as…" (save_as) and "Cancel", each closing.
void overwrite_buttons(DialogOutcome& outcome);
void overwrite_changed_body(const files::FileState& files, const engine::Engine& engine,
                            DialogOutcome& outcome);
void recovery_body(const settings::recovery::RecoverySession* recovery, const engine::Engine& engine,
                   DialogOutcome& outcome);
// The page dialogs over the shown tab (none on Home) and its pages.
void rotate_pages_dialog(RotateOptions& choices, const settings::DocumentTab* tab,
                         const PageScope& scope, DialogOutcome& outcome);
// "Direction:", "Pages:" and "Rotate:" in the "rotate-pages" grid, the range limited to n pages.
void rotate_pages_body(RotateOptions& choices, std::uint64_t n);
// "All", "Selection" and the From row, one under the other.
void rotate_pages_choice(RotateOptions& choices, std::uint64_t n);
// "From", the first and last page (enabled only for a range) and "of n".
void rotate_range_row(RotateOptions& choices, std::uint64_t n);
// "OK" (rotate_pages and close) and "Cancel" (close).
void rotate_pages_buttons(DialogOutcome& outcome);
void extract_pages_body(ExtractChoices& choices, const settings::DocumentTab* tab,
                        const PageScope& scope, DialogOutcome& outcome);
// "File name" and a 240-point text field.
void extract_file_name_row(std::string& name);
// "Extract" (extract_pages and close) and "Cancel" (close).
void extract_pages_buttons(DialogOutcome& outcome);
void split_body(SplitChoices& choices, const engine::Engine& engine,
                const settings::DocumentTab* tab, const PageScope& scope, DialogOutcome& outcome);
// "Pages per file" with a field of 1 to max(n, 1).
void split_pages_per_file_row(std::uint64_t& pages_per_file, std::uint64_t n);
// "At most" with a field of megabytes within the split's limits.
void split_size_row(double& max_mb);
// The boxes of the shown tab's current page (the dialog closes without a document).
void page_boxes_body(PageBoxChoices& choices, const engine::Engine& engine,
                     const settings::DocumentTab* tab, settings::Units units,
                     DialogOutcome& outcome);
// The count over the shown tab (none on Home); `wake` brings a frame when the count is done.
void word_count_body(WordCountState& state, const engine::Engine& engine,
                     const settings::DocumentTab* tab, const std::function<void()>& wake,
                     DialogOutcome& outcome);
// The export options of `kind` for the shown document (none on Home).
void export_body(ExportOptions& options, const engine::OpenDocument* doc, ExportKind kind,
                 DialogOutcome& outcome);
void optimize_body(ToolRecords& records, const engine::OpenDocument* doc, DialogOutcome& outcome);
void space_audit_body(const std::vector<optimize::SpaceUsage>& usage, DialogOutcome& outcome);
void pdfa_body(AppCore& app, pdfa::PdfaState& state, DialogOutcome& outcome);
void accessibility_options_body(a11y_ui::CheckerOptions& options, const engine::OpenDocument* doc,
                                DialogOutcome& outcome);
// `wake` runs a frame once the shown figure's picture, rendered on a worker, is there.
void alt_text_body(ToolRecords& records, const engine::Engine& engine,
                   const settings::DocumentTab* tab, const std::function<void()>& wake,
                   DialogOutcome& outcome);
void recognize_text_body(ocr::OcrOptions& options, const engine::OpenDocument* doc,
                         DialogOutcome& outcome);
// The labels of the tab's pages; without a tab only the title shows.
void number_pages_dialog(NumberPagesForm& form, const settings::DocumentTab* tab,
                         std::uint64_t page_count, DialogOutcome& outcome);
// "Pages", "Style", "Prefix" and "Start" in the "number-pages" grid, the range within n pages.
void number_pages_body(NumberPagesForm& form, std::uint64_t n);
// The first and last page of the run (1 to n) and "of n".
void number_pages_range_row(NumberPagesForm& form, std::uint64_t n);
void replace_pages_body(AppCore& app, PageToolDialogs& tools, DialogOutcome& outcome);
// "Original: replace pages" from .. to .. of n; a change there replaces the range, not the
// selection.
void replace_original_row(ReplaceRequest& request, std::uint64_t n);
// "Replacement: pages of {name}", the first page used, "to {n}" and the file's page count.
void replace_source_row(ReplaceRequest& request, const ReplaceCounts& counts);
// "OK" (replace_pages and close; enabled when the file has enough pages) and "Cancel".
void replace_pages_buttons(bool enough, DialogOutcome& outcome);
void shortcuts_body(App& app, DialogOutcome& outcome);
// The open list of "Sort comments by:": Page, Author, Date, Type; a click on another entry
// stores it.
void comment_sort_choices(SummarySort& sort);
// The summary's one layout and its order, chosen in place.
void comment_summary_body(SummarySort& sort, DialogOutcome& outcome);
// "Create PDF Comment Summary" (summarize_comments and close) and "Cancel" (close).
void summary_buttons(DialogOutcome& outcome);
void create_images_body(PageToolDialogs& tools, DialogOutcome& outcome);
void compare_files_body(AppCore& app, PageToolDialogs& tools, DialogOutcome& outcome);
// Asks before the held change that breaks the document's certification.
void certified_change_body(AppCore& app, DialogOutcome& outcome);

// A dialog title: 18-point semibold, then 8 points of space.
void dialog_title(std::string_view english);

}  // namespace folionix::ui::dialogs

// The parts of the Set Page Boxes dialog's main area; the dialog itself is
// dialogs::page_boxes_body.
namespace folionix::ui::pageboxes {

// The controls grid beside the preview, 16 points apart, in one row; no preview when the
// current page is not among `boxes`.
void page_boxes_panel(dialogs::PageBoxChoices& choices, std::uint64_t current,
                      std::uint64_t page_count, std::span<const organize::boxes::PageBoxes> boxes,
                      const theme::Palette& p);
// The controls grid over the box, unit, margins and page range of `choices`: "Box", "Units",
// the four margins, "Set to zero" and "Pages".
void page_boxes_body(dialogs::PageBoxChoices& choices, std::uint64_t current,
                     std::uint64_t page_count);
// "All", "Current page ({n})" and the From row, one under the other.
void page_range_rows(dialogs::PageBoxChoices& choices, std::uint64_t current,
                     std::uint64_t page_count);
// "From", the working first and last page (1 to the page count, always enabled): a click on
// "From" or a changed number stores the working pair as the range.
void range_row(dialogs::PageBoxChoices& choices, std::uint64_t& from, std::uint64_t& to,
               std::uint64_t page_count);
// The items of the Units list in its fixed order: mm, cm, in, pt.
void unit_items(std::uint8_t& unit);

}  // namespace folionix::ui::pageboxes

namespace folionix::ui::print_ui {

// The Print dialog over the shown document (none on Home); `shown` is its tab, whose page
// images the preview shows.
void print_body(printing::State& printing, const engine::Engine& engine,
                const engine::OpenDocument* doc, DocumentTab* shown,
                dialogs::DialogOutcome& outcome);

}  // namespace folionix::ui::print_ui

namespace folionix::ui::recovery {

// The clock icon (22 points) in `tint` and the title "Recover unsaved documents?".
void recovery_heading(std::uint32_t tint);

// One row per snapshot: its name in the medium 13-point face, how long before `now_seconds` it
// was saved, and " · password-protected" for a protected document.
void recovery_rows(std::span<const settings::recovery::RecoveryMeta> offered,
                   std::uint64_t now_seconds);

}  // namespace folionix::ui::recovery
