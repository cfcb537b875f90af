#include "ui/window/commands/page_actions.hpp"

#include <utility>

#include "engine/commands/page_actions.hpp"
#include "ui/canvas/overlays/link_actions.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/overlays/page_overlays.hpp"

namespace folionix::ui::js {
namespace {

void take_run(App& app, std::uint64_t document_id, engine::Result<engine::js::ActionRun> run) {
    if (!run) return app.set_status_error(std::move(run.error()));
    apply_action_run(app, document_id, std::move(*run));
}

void run_open_action(App& app, std::uint64_t document_id, const engine::js::OpenAction& action) {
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

}  // namespace

void run_shown_page_actions(App& app) {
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
    const std::optional<std::uint64_t> left = std::exchange(tab->page_actions_page, tab->current_page);
    const std::uint64_t shown = tab->current_page;
    for (auto& run : engine::js::run_page_change(app.engine, document_id, left, shown))
        take_run(app, document_id, std::move(run));
}

}  // namespace folionix::ui::js
