#include "ui/window/commands/page_actions.hpp"

#include <chrono>
#include <future>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/commands/page_actions.hpp"
#include "engine/exchange/form_data_files.hpp"
#include "engine/session/detached_change.hpp"
#include "i18n/lookup.hpp"
#include "jobs/background_result.hpp"
#include "ui/canvas/overlays/link_actions.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/wait/wait_work.hpp"

namespace folionix::ui::js {

using PageRuns = std::vector<engine::Result<engine::js::ActionRun>>;

// The scripts of one page change, run in a copy of the document on a worker: reading a large
// form's fields for each script and committing what it changed grow with the form, so the
// window goes on answering meanwhile; the session refuses other changes to the document until
// the copy's state is taken in.
struct PageScriptsRun {
    std::uint64_t document = 0;
    std::shared_ptr<engine::DetachedChange> change;
    std::shared_future<PageRuns> runs;
};

namespace {

void take_run(AppCore& app, std::uint64_t document_id, engine::Result<engine::js::ActionRun> run) {
    if (!run) return app.set_status_error(std::move(run.error()));
    apply_action_run(app.whole(), document_id, std::move(*run));
}

void run_open_action(AppCore& app, std::uint64_t document_id, const engine::js::OpenAction& action) {
    using Kind = engine::js::OpenAction::Kind;
    switch (action.kind) {
    case Kind::None: break;
    case Kind::Script: {
        // Scripts turned off keep the document quiet, as they do for every other script.
        const engine::OpenDocument* doc = app.engine.find(document_id);
        if (doc == nullptr || !app.engine.scripts_may_run(*doc)) break;
        take_run(app, document_id,
                 engine::js::run_action_script(app.engine, document_id, action.text, std::nullopt,
                                               "Open", "Doc", engine::js::Commit::ByCaller));
        break;
    }
    case Kind::Address:
        // The same check and consent as a clicked link: nothing opens without the user.
        canvas::check_and_open_uri(app, action.text, dialogs::LinkSource::Link);
        break;
    case Kind::Launch:
        // Starting a program or opening a file outside the document is never done.
        app.set_status(canvas::unsupported_link_status("Launch"));
        break;
    case Kind::Other: app.set_status(canvas::unsupported_link_status(action.text)); break;
    }
}

bool has_page_scripts(const engine::OpenDocument& doc, std::optional<std::uint64_t> left,
                      std::uint64_t shown) {
    const auto of = [&](std::uint64_t page, bool opening) {
        return page < doc.pages.size() &&
               !engine::js::page_scripts(*doc.document, doc.pages[page].id, opening).empty();
    };
    return (left && of(*left, false)) || of(shown, true);
}

// Takes in a finished run: the copy's state becomes the document's as one revision, then each
// script's report is shown as when it ran here. False while it still runs.
bool take_finished_page_scripts(AppCore& app, RunningScripts& running) {
    PageScriptsRun& run = *running;
    if (run.runs.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const std::shared_ptr<PageScriptsRun> done = std::exchange(running, nullptr);
    PageRuns runs;
    try {
        runs = done->runs.get();
    } catch (const std::exception& e) {
        // The copy is given up: the document keeps what it had.
        (void)engine::end_change(app.engine, *done->change, false);
        app.set_status_error(engine::Error::message(
            std::string("The page's scripts stopped unexpectedly: ") + e.what()));
        return true;
    }
    const engine::OpenDocument* made = done->change->session.find(done->document);
    const bool changed = made != nullptr && !made->undo.empty();
    const engine::Result<void> landed = engine::end_change(app.engine, *done->change, changed);
    if (!landed) {
        // A document closed meanwhile has nobody to tell.
        if (landed.error().kind() != engine::Error::Kind::NoSuchDocument)
            app.set_status_error(landed.error());
        return true;
    }
    for (auto& script : runs) take_run(app, done->document, std::move(script));
    return true;
}

// Starts the scripts of leaving `left` and showing `shown` on a worker; false when the
// document cannot be changed now (a save or an edit holds it), to be tried again.
bool start_page_scripts(AppCore& app, RunningScripts& running, std::uint64_t document_id,
                        std::optional<std::uint64_t> left, std::uint64_t shown) {
    auto change = engine::begin_change(app.engine, document_id,
                                       engine::EditOp::Batch{"Run JavaScript", {}});
    if (!change) return false;
    auto run = std::make_shared<PageScriptsRun>();
    run->document = document_id;
    run->change = std::make_shared<engine::DetachedChange>(std::move(*change));
    run->runs = jobs::background_result(
        "folionix-page-js", [copy = run->change, left, shown, wake = app.wake] {
            PageRuns runs = engine::js::run_page_change(copy->session, copy->id, left, shown);
            // The new state's field list, read here, where the window would read it on its
            // frame once the state is taken in.
            engine::OpenDocument* made = copy->session.find(copy->id);
            if (made != nullptr && made->document && !made->undo.empty()) {
                made->fields_read = std::make_shared<const folionix::forms::FieldList>(
                    engine::document_fields(*made->document));
                made->fields_read_state = made->state;
            }
            if (wake) wake();
            return runs;
        });
    running = std::move(run);
    return true;
}

}  // namespace

bool finish_page_scripts_of(AppCore& app, RunningScripts& running, std::uint64_t document_id) {
    if (!running || running->document != document_id) return false;
    const std::shared_future<PageRuns> runs = running->runs;
    WaitCard card;
    card.job = "script";
    card.title = i18n::tr("A script of this document is running");
    // No Stop: the scripts' own limits end them, in a moment.
    app.wait_for_work(card, [runs](WaitProgress&) { runs.wait(); });
    return take_finished_page_scripts(app, running);
}

void finish_owed_page_scripts_of(AppCore& app, RunningScripts& running,
                                 std::uint64_t document_id) {
    note_shown_pages(app.whole());
    finish_page_scripts_of(app, running, document_id);
}

void run_shown_page_actions(AppCore& app, RunningScripts& running) {
    // One page change's scripts at a time: the next change waits for them to be taken in.
    if (running && !take_finished_page_scripts(app, running)) return;
    settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    const std::uint64_t document_id = tab->document_id;
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr || !doc->document || doc->pages.empty()) return;
    if (auto action = engine::js::take_open_action(app.engine, document_id))
        run_open_action(app, document_id, *action);
    // The opening script may have moved the view: the tab is looked up again.
    tab = app.current_tab();
    if (tab == nullptr || tab->document_id != document_id ||
        tab->page_actions_page == tab->current_page)
        return;
    const std::optional<std::uint64_t> left = tab->page_actions_page;
    const std::uint64_t shown = tab->current_page;
    doc = app.engine.find(document_id);
    if (doc == nullptr || !doc->document) return;
    // Without a window (or without scripts to run) there is nothing to keep answering for.
    if (app.run_waiting && app.engine.scripts_may_run(*doc) && has_page_scripts(*doc, left, shown)) {
        if (start_page_scripts(app, running, document_id, left, shown))
            tab->page_actions_page = shown;
        return;
    }
    tab->page_actions_page = shown;
    for (auto& run : engine::js::run_page_change(app.engine, document_id, left, shown))
        take_run(app, document_id, std::move(run));
}

}  // namespace folionix::ui::js
