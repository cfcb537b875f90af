#include "ui/window/files/close_prompt.hpp"

#include <optional>
#include <utility>

#include "settings/settings_json.hpp"
#include "ui/files/mail_attachment.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/commands/page_actions.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_job.hpp"
#include "ui/window/files/save_support.hpp"

namespace folionix::ui::commands {

namespace {

using Mode = PendingClose::Mode;

std::optional<std::size_t> tab_of(const App& app, std::uint64_t document) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.tabs[i].document_id == document) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> first_unsaved_tab(const App& app) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.tab_has_unsaved_changes(i)) return i;
    }
    return std::nullopt;
}

// Asks about one document. The prompt names it, so the tab shown stays: a Cancel then leaves
// the window as it was; only a save brings the document's tab to the front.
void ask_about(App& app, std::size_t tab, Mode mode) {
    app.command_state.pending_close = PendingClose{mode, app.tabs[tab].document_id};
    app.prompts.save_prompt = SavePrompt{};
}

// The files open now are what a later start reopens; taken once, before the first tab of the
// quit closes.
void allow_window_close(App& app) {
    if (!app.captured_workspace) app.captured_workspace = settings::session_files(app);
    app.closing = true;
    app.close_allowed = true;
}

// After one document was answered for: the next unsaved one is asked about, or the quit ends.
// A close request raised meanwhile (by a continuation, say) takes precedence.
void continue_sequence(App& app, Mode mode) {
    if (mode == Mode::CloseTab || app.command_state.pending_close) return;
    if (const std::optional<std::size_t> next = first_unsaved_tab(app)) {
        ask_about(app, *next, mode);
    } else if (mode == Mode::Quit) {
        allow_window_close(app);
    }
}

// After a save the prompt asked for: the saved document's tab closes and the sequence goes on.
// A document no tab shows any more was closed some other way: that close had its own say, so
// the sequence this save belonged to ends here.
void after_prompt_save(App& app, std::uint64_t id, Mode mode) {
    const std::optional<std::size_t> saved = tab_of(app, id);
    if (!saved) return;
    app.close_tab(*saved);
    continue_sequence(app, mode);
}

// Saves the tab's document and, only once that succeeded, closes the tab and goes on. A new
// document or one in a mail program's folder asks for a name first; a cancelled or failed save
// abandons the close.
void save_then_close(App& app, std::size_t tab, Mode mode) {
    app.active_tab = tab;
    const std::uint64_t id = app.tabs[tab].document_id;
    const auto again = [&app, id, mode] {
        if (const std::optional<std::size_t> still = tab_of(app, id)) save_then_close(app, *still, mode);
    };
    js::finish_page_scripts_of(app, app.page_scripts, id);
    if (!tab_of(app, id)) return;
    if (!commit_edits_before_save(app, *tab_of(app, id), again)) return;
    js::finish_owed_page_scripts_of(app, app.page_scripts, id);
    if (!tab_of(app, id)) return;
    const engine::OpenDocument* doc = app.engine.find(id);
    if (doc == nullptr) return;
    files::AfterSave then = [id, mode](App& target) { after_prompt_save(target, id, mode); };
    if (doc->path && !mail_attachment_folder(*doc->path)) {
        files::save_to_path(app, id, *doc->path, false, std::move(then));
    } else {
        files::pick_save_path(app, id, false, std::move(then));
    }
}

}  // namespace

void close_tab_with_prompt(App& app, std::size_t tab) {
    if (tab >= app.tabs.size()) return;
    if (!app.tab_has_unsaved_changes(tab)) {
        app.close_tab(tab);
        return;
    }
    ask_about(app, tab, Mode::CloseTab);
}

void close_all_tabs(App& app) {
    for (std::size_t i = app.tabs.size(); i-- > 0;) {
        if (!app.tab_has_unsaved_changes(i)) app.close_tab(i);
    }
    if (const std::optional<std::size_t> left = first_unsaved_tab(app)) {
        ask_about(app, *left, Mode::CloseAll);
    }
}

void request_quit(App& app) {
    // The window stays until the running save ended; the quit goes on from there.
    if (const std::shared_ptr<files::RunningSave>& running = app.file_state.running_save) {
        running->quit_after = true;
        app.set_status_with("Quitting once the save of {name} ends", {{"name", running->name}});
        return;
    }
    // Quitting takes over a close that was still waiting for its answer.
    app.command_state.pending_close.reset();
    app.prompts.save_prompt.reset();
    if (const std::optional<std::size_t> unsaved = first_unsaved_tab(app)) {
        ask_about(app, *unsaved, Mode::Quit);
    } else {
        allow_window_close(app);
    }
}

std::optional<std::size_t> asked_tab(const App& app) {
    const std::optional<PendingClose>& pending = app.command_state.pending_close;
    if (!pending) return std::nullopt;
    return pending->mode == Mode::CloseTab ? tab_of(app, pending->document) : first_unsaved_tab(app);
}

}  // namespace folionix::ui::commands

namespace folionix::ui::files {

void save_with_prompt(App& app, SaveChoice choice) {
    using commands::Mode;
    if (choice == SaveChoice::None) return;  // nothing chosen: the close still waits
    const std::optional<std::size_t> tab = commands::asked_tab(app);
    const std::optional<commands::PendingClose> pending =
        std::exchange(app.command_state.pending_close, std::nullopt);
    app.prompts.save_prompt.reset();
    if (!pending) return;
    if (!tab) {
        if (pending->mode == Mode::Quit) commands::allow_window_close(app);
        return;
    }
    if (pending->mode == Mode::Quit) {
        if (choice == SaveChoice::Cancel) {
            app.captured_workspace.reset();
        } else if (!app.captured_workspace) {
            app.captured_workspace = settings::session_files(app);
        }
    }
    switch (choice) {
        case SaveChoice::DontSave:
            app.close_tab(*tab);
            commands::continue_sequence(app, pending->mode);
            break;
        case SaveChoice::Save:
            commands::save_then_close(app, *tab, pending->mode);
            break;
        case SaveChoice::Cancel:
        case SaveChoice::None:
            break;
    }
}

}  // namespace folionix::ui::files
