// The checker behind "Check for accessibility…", "Find untagged content" and "Open accessibility
// report": it runs on the interface thread, keeps its report for the Accessibility page and says
// the outcome in the status line.

#include <fmt/format.h>

#include "a11y/checker/check_document.hpp"
#include "a11y/report/html_report.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "platform/atomic_writer.hpp"
#include "ui/dialogs/accessibility_check.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "cos/byte_buffer.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::a11y_ui {

namespace {

namespace checker = folionix::a11y::checker;

// The report of the current document, or a status line saying why there is none.
const engine::OpenDocument* checkable_document(AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    // With no document open there is nothing to say, so this case stays silent; the next one
    // explains itself in the status line. Callers just return on null.
    if (doc == nullptr) return nullptr;
    if (!doc->document) {
        app.set_status_tr("This document can't be checked: it couldn't be read for editing");
        return nullptr;
    }
    return doc;
}

// `chosen` is true for a run with the user's own options and false for the fixed ones of
// find_untagged_content.
void keep_report(AppCore& app, ToolRecords& records, const engine::OpenDocument& doc,
                 checker::Options options, checker::Report report, bool chosen) {
    a11y_ui::keep_run(records.checker_state, records.skipped_rules, doc.id, std::move(options),
                   std::move(report), chosen);
    commands::show_side_panel(app, settings::SidePanel::Accessibility);
}

std::string today(const AppCore& app) {
    const engine::DateTimeParts now = app.engine.clock.now_parts();
    // Pads with zeros, so month 3 and day 7 become 03 and 07.
    return fmt::format("{:04}-{:02}-{:02}", now.year, now.month, now.day);
}

}  // namespace

void run_checker(AppCore& app, ToolRecords& records) {
    const engine::OpenDocument* doc = checkable_document(app);
    if (doc == nullptr) return;
    checker::Options options = a11y_ui::check_options(records.checker, doc->page_count());
    checker::Report report = checker::check_document(*doc->document, options);
    // The local report is moved away here, so the status below has to read the kept one.
    keep_report(app, records, *doc, std::move(options), std::move(report), true);
    // Counted after the skipped rules were applied, as the results page counts them.
    app.set_status(a11y_ui::checker_status(records.checker_state.report->report));
    if (records.checker.create_report) save_report(app, records);
}

void find_untagged_content(AppCore& app, ToolRecords& records) {
    const engine::OpenDocument* doc = checkable_document(app);
    if (doc == nullptr) return;
    checker::Options options = a11y_ui::untagged_options();
    checker::Report report = checker::check_document(*doc->document, options);
    // Taken before keep_report moves the report away, so this count comes straight from the check,
    // unlike the one in run_checker.
    app.set_status(a11y_ui::untagged_status(report));
    keep_report(app, records, *doc, std::move(options), std::move(report), false);
}

// Saves the kept report if it belongs to the current document and otherwise runs the checker
// first. run_checker can call back into this function, which is why create_report is switched off
// around that run.
void save_report(AppCore& app, ToolRecords& records) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr) return;
    if (a11y_ui::report_of(records.checker_state, doc->id) == nullptr) {
        // A run of its own must not open a second picker.
        const bool create = std::exchange(records.checker.create_report, false);
        a11y_ui::run_checker(app, records);
        // Gives the user's choice back; left off, the next check would no longer offer to save its
        // report.
        records.checker.create_report = create;
        // Fetched and tested again, since the run keeps no report when the document can't be
        // checked.
        doc = app.current_document();
        if (doc == nullptr || a11y_ui::report_of(records.checker_state, doc->id) == nullptr) return;
    }
    const folionix::a11y::Translator translate = [](std::string_view english) {
        return std::string(i18n::tr(english));
    };
    // The translator turns the report's English texts into the interface language, and the
    // language tag passed beside it names that same language.
    const std::string html = folionix::a11y::report::write_html(
        records.checker_state.report->report, doc->name, today(app),
        i18n::current_language().tag, translate);
    auto view = cos::as_bytes(std::string_view(html));
    std::vector<jobs::OutputFile> files;
    // The view only points into `html`, which ends with this function, so the bytes are copied
    // into a buffer that the output file owns.
    files.push_back({a11y_ui::report_file_name(doc->name),
                     cos::make_buffer(cos::Bytes(view.begin(), view.end()))});
    save_bytes_as(app, std::move(files), std::string(i18n::tr("Save the accessibility report")));
}

}  // namespace folionix::ui::a11y_ui

namespace folionix::ui::tool_jobs {

// Starts afresh: the rules skipped for this document are forgotten before the run, or keep_report
// would apply them to the new report. The other ways into the checker leave them in place. Without
// a document run_checker returns by itself.
void start_checking(AppCore& app, ToolRecords& records) {
    if (const engine::OpenDocument* doc = app.current_document())
        a11y_ui::forget_skipped(records.skipped_rules, doc->id);
    a11y_ui::run_checker(app, records);
}

}  // namespace folionix::ui::tool_jobs
