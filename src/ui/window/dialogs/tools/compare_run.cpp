#include "ui/window/dialogs/tools/compare_run.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/output/compare_documents.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "settings/side_panel_choice.hpp"
#include "ui/compare/compare_job.hpp"
#include "ui/compare/compare_results.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/page_view/compare_view.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/page_view/reveal_area.hpp"

namespace folionix::ui::compare {

namespace {

std::optional<std::size_t> compare_tab_of(const App& app, std::uint64_t document) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i)
        if (app.tabs[i].document_id == document) return i;
    return std::nullopt;
}

void set_highlights(App& app, std::uint64_t document,
                    const std::vector<canvas::CompareHighlight>& marks) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i)
        if (app.tabs[i].document_id == document)
            canvas::tab_view_for(app, i).tab.compare_highlights = marks;
}

void clear_comparison(App& app) {
    if (!app.compare) return;
    set_highlights(app, app.compare->old_document, {});
    set_highlights(app, app.compare->new_document, {});
    app.compare.reset();
}

void show_comparison(App& app, const CompareJob& job, engine::DocumentComparison found) {
    clear_comparison(app);
    const engine::OpenDocument* newer = app.engine.find(job.new_document);
    const std::vector<engine::VisualDifference> shown = regions_on_shown_pages(
        newer ? std::span<const engine::PageInfo>(newer->pages) : std::span<const engine::PageInfo>(),
        found.visual);
    set_highlights(app, job.new_document, new_file_highlights(found.text.changes, shown));
    set_highlights(app, job.old_document, old_file_highlights(found.text.changes, shown));
    start_comparison(app.compare, job.old_document, job.new_document, job.window_width);
    CompareSession& session = *app.compare;
    session.side_by_side =
        session.side_by_side && compare_tab_of(app, job.old_document).has_value();
    session.changes = std::move(found.text.changes);
    session.old_words = found.text.old_words;
    session.new_words = found.text.new_words;
    session.visual = std::move(found.visual);
    commands::show_side_panel(app, settings::SidePanel::Compare);
    app.set_job_summary(differences_found(session.changes.size()));
}

// Where a side of a difference lies on its page: its first box, else the word it stands at,
// else nowhere (all zero).
folionix::compare::Box side_area(const folionix::compare::ChangeSide& side) {
    if (!side.boxes.empty()) return side.boxes.front();
    return side.anchor.value_or(folionix::compare::Box{});
}

// The tab goes to the side's page with the side's area in view.
void show_side(App& app, std::size_t tab, const folionix::compare::ChangeSide& side) {
    const engine::OpenDocument* doc = app.engine.find(app.tabs[tab].document_id);
    if (doc == nullptr) return;
    const folionix::compare::Box area = side_area(side);
    canvas::go_to_area(canvas::tab_view_for(app, tab).tab, *doc, side.page,
                       static_cast<float>(std::max(area[1], area[3])));
}

void install_poll(App& app) {
    if (std::exchange(app.tool_records.compare_poll_installed, true)) return;
    app.job_polls.push_back([](AppCore& target) { poll_compare(target.whole()); });
}

}  // namespace

void run_compare(App& app, std::uint64_t old_document, float window_width) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    if (app.tool_records.compare_job) {
        app.set_status_tr("A comparison is already running");
        return;
    }
    const std::uint64_t new_document = tab->document_id;
    // The new file is compared as the user sees it: typed text and queued gestures go in first,
    // and an edit of either file still being made on a worker is waited for.
    const auto again = [new_document, old_document, window_width](AppCore& core) {
        if (const settings::DocumentTab* shown = core.current_tab();
            shown != nullptr && shown->document_id == new_document)
            run_compare(core.whole(), old_document, window_width);
    };
    if (commands::settle_document(app, new_document, again) != commands::Settled::Ready ||
        commands::settle_document(app, old_document, again) != commands::Settled::Ready)
        return;
    // The worker reads these copies of the current states, so either document may be edited or
    // closed while it compares.
    auto older = engine::compare_source(app.engine, old_document);
    if (!older) {
        app.set_status_error(std::move(older).error());
        return;
    }
    auto newer = engine::compare_source(app.engine, new_document);
    if (!newer) {
        app.set_status_error(std::move(newer).error());
        return;
    }
    auto progress = std::make_shared<CompareProgress>();
    progress->total = std::max(older->page_widths.size(), newer->page_widths.size());
    auto started = jobs::start_worker(
        kCompareThreadName, [older = std::move(*older), newer = std::move(*newer), progress,
                             pages = render::mupdf::mupdf_engine(), wake = app.wake]() {
            run_compare_job(older, newer, *progress, pages, wake);
        });
    if (!started) {
        app.set_status_with("Couldn't compare the files: {e}",
                            {{"e", started.error().to_string()}});
        return;
    }
    app.tool_records.compare_job = CompareJob{progress, old_document, new_document, window_width};
    // The last job's summary would stand over this comparison's progress card.
    app.begin_job_status();
    install_poll(app);
}

void poll_compare(App& app) {
    std::optional<CompareJob>& job = app.tool_records.compare_job;
    if (!job) return;
    std::optional<engine::Result<engine::DocumentComparison>> result;
    {
        std::lock_guard lock(job->progress->mutex);
        result = std::move(job->progress->result);
        job->progress->result.reset();
    }
    // While it runs the progress card counts the pages; the status line takes only the end.
    if (!result) return;
    const CompareJob finished = std::move(*job);
    job.reset();
    if (!*result) {
        // Cancelled or failed: the comparison shown before, if any, stays as it was.
        if (result->error().kind() == engine::Error::Kind::Cancelled) {
            app.set_job_summary_with("Comparison cancelled", {});
        } else {
            app.set_job_summary(result->error().to_string());
        }
        return;
    }
    // A file closed meanwhile has no pages left to mark.
    if (app.engine.find(finished.old_document) == nullptr ||
        app.engine.find(finished.new_document) == nullptr)
        return;
    show_comparison(app, finished, std::move(**result));
}

void apply_compare_action(App& app, CompareAction action, std::size_t value) {
    if (!app.compare) return;
    CompareSession& session = *app.compare;
    switch (action) {
    case CompareAction::Select: {
        // An index past the list is chosen all the same: no row shows as selected.
        session.selected = value;
        if (value >= session.changes.size()) return;
        const folionix::compare::Change& change = session.changes[value];
        // The current tab shows the new side, the old document's tab the old side: switching
        // to it later finds the same difference in view.
        if (app.active_tab && *app.active_tab < app.tabs.size())
            show_side(app, *app.active_tab, change.new_side);
        if (const std::optional<std::size_t> older = compare_tab_of(app, session.old_document))
            show_side(app, *older, change.old_side);
        return;
    }
    case CompareAction::MarkAsComments: {
        const std::uint64_t newer = session.new_document;
        auto marked = engine::mark_differences(app.engine, newer, session.changes);
        if (!marked) {
            app.set_status_error(std::move(marked).error());
            return;
        }
        if (const std::optional<std::size_t> tab = compare_tab_of(app, newer))
            editing::clamp_tab_to_document(app, *tab);
        app.set_status(i18n::tr_plural(i18n::current_language(), *marked, "Added {n} comment",
                                       "Added {n} comments"));
        return;
    }
    case CompareAction::Report: {
        const engine::OpenDocument* older = app.engine.find(session.old_document);
        const engine::OpenDocument* newer = app.engine.find(session.new_document);
        if (older == nullptr || newer == nullptr) return;
        const folionix::compare::TextComparison found{session.changes, session.old_words,
                                                      session.new_words};
        auto report = engine::compare_report(app.engine, found, older->name, newer->name);
        if (!report) {
            app.set_status_error(std::move(report).error());
            return;
        }
        // Asked for by the user, like a file picked to open; the new tab says what happened.
        app.opening.open_started = true;
        files::open_unsaved_result(app, "Compare Report.pdf", std::move(*report));
        return;
    }
    case CompareAction::Clear:
        clear_comparison(app);
        // Nothing is left for the Compare page to show: the right-hand area closes.
        settings::close_side_panel(app);
        return;
    case CompareAction::SetSideBySide:
        session.side_by_side = value == 1;
        return;
    }
}

}  // namespace folionix::ui::compare
