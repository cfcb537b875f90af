#include "ui/window/commands/script_effects.hpp"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "i18n/lookup.hpp"
#include "js/script_wait.hpp"
#include "ui/dialogs/scripts_rules.hpp"
#include "ui/window/app.hpp"
#include "engine/commands/field_action.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/page_actions.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::js {

namespace {

std::optional<std::size_t> first_tab_showing(const App& app, std::uint64_t document_id) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i)
        if (app.tabs[i].document_id == document_id) return i;
    return std::nullopt;
}

void script_go_to_page(App& app, std::uint64_t document_id, std::uint64_t page) {
    const auto index = first_tab_showing(app, document_id);
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (!index || doc == nullptr) return;
    const std::uint64_t count = doc->page_count();
    const std::uint64_t target = std::min(page, count == 0 ? 0 : count - 1);
    // The view keeps the back and forward history and shows the page from its top.
    DocumentTab& view = canvas::tab_view_for(app, *index).tab;
    view.jump_to(target);
    app.tabs[*index].current_page = target;
}

struct ScriptRequestVisitor {
    App& app;
    std::uint64_t document_id;

    void operator()(const engine::js::ScriptEffect::Print&) const {
        printing::prepare_print_dialog(app.printing, app.current_tab(),
                                       app.settings.units, app.dialogs.repaint);
        app.dialog.open(settings::Dialog::Print);
    }
    void operator()(const engine::js::ScriptEffect::GoToPage& go) const {
        script_go_to_page(app, document_id, go.page);
    }
    void operator()(const engine::js::ScriptEffect::OpenLink& link) const {
        canvas::check_and_open_uri(app, link.address, dialogs::LinkSource::Script);
    }
    void operator()(const engine::js::ScriptEffect::Submit& submit) const {
        app.set_status_with(
            "The form asks to be submitted to {u}; Quib Pro doesn't send form data. Save the "
            "document to keep your entries.",
            {{"u", submit.address}});
    }
    void operator()(const engine::js::ScriptEffect::Save&) const {
        commands::run_guarded(app, "file.save_as");
    }
    // The focus goes where a click on the field would put it: into its inline editor.
    void operator()(const engine::js::ScriptEffect::Focus& focus) const {
        const auto index = first_tab_showing(app, document_id);
        const engine::OpenDocument* doc = app.engine.find(document_id);
        if (!index || doc == nullptr) return;
        canvas::focus_field_named(canvas::tab_view_for(app, *index), *doc, focus.field);
    }
    // Field resets and beeps are the form's own business, not the window's.
    void operator()(const engine::js::ScriptEffect::ResetFields&) const {}
    void operator()(const engine::js::ScriptEffect::Beep&) const {}
};

// The tab showing the document follows a change a script committed: its pages and its renders.
void refresh_tab(App& app, std::uint64_t document_id) {
    const auto index = first_tab_showing(app, document_id);
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (!index || doc == nullptr) return;
    canvas::tab_view_for(app, *index).tab.sync_pages(doc->pages);
    editing::clamp_tab_to_document(app, *index);
}

// The console says which script it was; the notice says that a limit stopped one, as the
// console is not where the user looks. It comes before the script's alerts, which are the
// document's own words to the user: the last of them stays shown, the notice stays in the
// status history.
void show_stopped_script(App& app, const std::vector<std::string>& errors) {
    const auto stopped_by = [&](const char* text) {
        return std::ranges::any_of(errors, [text](const std::string& error) {
            return error.find(text) != std::string::npos;
        });
    };
    if (stopped_by(::folionix::js::kOutOfMemoryText))
        app.set_status_tr("A script of this form ran out of memory and was stopped.");
    else if (stopped_by(::folionix::js::kLoopLimitText))
        app.set_status_tr("A script of this form looped too many times and was stopped.");
}

// What the run changed, committed as one step. Long values are applied and drawn on a worker,
// the window showing the step's card meanwhile; the rest at once, as the run would have.
void commit_run(App& app, std::uint64_t document_id, engine::EditOp change) {
    const auto index = first_tab_showing(app, document_id);
    if (index && editing::grows_with_content(change)) {
        editing::apply_edit_off_frame_to(app, *index, std::move(change),
                                         [document_id](AppCore& core) {
                                             refresh_tab(core.whole(), document_id);
                                         });
        return;
    }
    if (auto committed = app.engine.apply_change(document_id, change); !committed)
        app.set_status_error(committed.error());
}

}  // namespace

void apply_action_run(App& app, std::uint64_t document_id, engine::js::ActionRun run) {
    if (run.to_commit) commit_run(app, document_id, std::move(*run.to_commit));
    refresh_tab(app, document_id);
    engine::js::ScriptReport effects = std::move(run.report);
    effects.errors.clear();
    if (run.script_error) effects.errors.push_back(std::move(*run.script_error));
    apply_script_effects(app, document_id, effects);
}

void apply_script_effects(App& app, std::uint64_t document_id,
                          const engine::js::ScriptReport& effects) {
    if (const auto index = first_tab_showing(app, document_id)) {
        const engine::OpenDocument* doc = app.engine.find(document_id);
        settings::DocumentTab& tab = app.tabs[*index];
        if (doc != nullptr && doc->scripts_timed_out && !tab.script_timeout_noticed) {
            tab.script_timeout_noticed = true;
            app.set_status_tr(
                "This form's scripts are turned off because one ran too long. Reopen the document "
                "to run them again.");
        }
    }
    show_stopped_script(app, effects.errors);
    std::vector<std::string>& console = app.tool_dialogs.js_console.output;
    console.insert(console.end(), effects.messages.begin(), effects.messages.end());
    for (const std::string& error : effects.errors) console.push_back("Error: " + error);
    if (console.size() > dialogs::kMaxConsoleLines)
        console.erase(console.begin(),
                      console.begin() + static_cast<std::ptrdiff_t>(console.size() -
                                                                    dialogs::kMaxConsoleLines));
    for (const engine::js::ScriptEffect& effect : effects.effects)
        std::visit(ScriptRequestVisitor{app, document_id}, effect.request);
    // Every alert passes through the status line, so the history holds them all; the last
    // stays shown.
    for (const std::string& alert : effects.alerts) app.set_status(alert);
}

void run_console_input(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr || app.engine.find(tab->document_id) == nullptr) return;
    const std::uint64_t document_id = tab->document_id;
    dialogs::JsConsole& console = app.tool_dialogs.js_console;
    if (!dialogs::echo_console_input(console)) return;
    dialogs::ConsoleRun answer;
    std::expected<ScriptRun, std::string> run =
        std::unexpected(std::string(i18n::tr("the script host is not set up")));
    if (app.engine.javascript_off)
        run = std::unexpected(std::string(dialogs::scripts_turned_off));
    else if (app.run_script)
        run = app.run_script(document_id, console.input);
    if (!run) {
        answer.engine_error = std::move(run.error());
        return dialogs::append_console_result(console, answer);
    }
    // The script may have changed pages: the tab follows before the effects point into them.
    refresh_tab(app, document_id);
    engine::js::ScriptReport effects = std::move(run->effects);
    effects.errors.clear();
    apply_script_effects(app, document_id, effects);
    answer.script_error = std::move(run->script_error);
    answer.value = std::move(run->value);
    dialogs::append_console_result(console, answer);
}

void run_field_script(App& app, std::uint64_t document_id, std::string_view field,
                      std::string_view script) {
    // What is being typed or was queued goes in first: the script reads the document as the
    // user sees it, and its own change lands after theirs.
    if (commands::settle_document(app, document_id,
                                  [document_id, f = std::string(field),
                                   s = std::string(script)](AppCore& core) {
                                      run_field_script(core.whole(), document_id, f, s);
                                  }) != commands::Settled::Ready)
        return;
    auto run = engine::js::run_field_action(app.engine, document_id, script, field,
                                            engine::js::Commit::ByCaller);
    if (!run) {
        app.set_status_with("{field}: {e}",
                            {{"field", std::string(field)}, {"e", run.error().to_string()}});
        return;
    }
    apply_action_run(app, document_id, std::move(*run));
}

void run_document_action(App& app, std::string_view trigger) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    const std::uint64_t document_id = tab->document_id;
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr || !doc->document || !app.engine.scripts_may_run(*doc)) return;
    const std::optional<std::string> script =
        engine::js::document_action_script(*doc->document, trigger);
    if (!script) return;
    auto run = engine::js::run_field_action(app.engine, document_id, *script, std::nullopt,
                                            engine::js::Commit::ByCaller);
    if (!run) {
        app.set_status_error(run.error());
        return;
    }
    apply_action_run(app, document_id, std::move(*run));
}

void note_shown_pages(App& app) {
    // The front tab speaks for its document, over another tab of the same document behind it.
    for (const settings::DocumentTab& tab : app.tabs)
        app.engine.note_shown_page(tab.document_id, tab.current_page);
    if (const settings::DocumentTab* front = app.current_tab()) {
        // The pages its view showed in the last frame too: a large form's fields on them are
        // made before the rest. Only handed over; the session's frames start that work.
        std::vector<std::uint64_t> in_view;
        if (const auto view = app.tab_views.find(front->document_id);
            view != app.tab_views.end() && view->second)
            in_view.assign(view->second->tab.visible_pages.begin(),
                           view->second->tab.visible_pages.end());
        app.engine.note_shown_page(front->document_id, front->current_page, in_view);
    }
    // After the session knows the page, so that the page's scripts read it as the current one.
    run_shown_page_actions(app, app.page_scripts);
}

void take_script_effects(App& app) {
    // Only the shown document's: a document opened behind the current tab keeps what its
    // opening scripts asked for until the user looks at it.
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    const std::uint64_t id = tab->document_id;
    const engine::OpenDocument* doc = app.engine.find(id);
    if (doc == nullptr || doc->script_report.empty()) return;
    const engine::js::ScriptReport report = app.engine.take_script_report(id);
    apply_script_effects(app, id, report);
}

}  // namespace folionix::ui::js
