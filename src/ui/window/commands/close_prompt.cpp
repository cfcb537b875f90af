#include "ui/window/commands/close_prompt.hpp"

#include <optional>

#include "ui/window/app.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui::commands {

namespace {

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

// Asks about one document: its tab comes to the front so the user sees what the prompt means.
void ask_about(App& app, std::size_t tab, PendingClose::Mode mode) {
    app.active_tab = tab;
    app.command_state.pending_close = PendingClose{mode, app.tabs[tab].document_id};
    app.save_prompt = SavePrompt{kClosePromptKind};
}

void end_prompt(App& app) {
    app.command_state.pending_close.reset();
    app.save_prompt.reset();
}

}  // namespace

void close_tab_with_prompt(App& app, std::size_t tab) {
    if (tab >= app.tabs.size()) return;
    if (!app.tab_has_unsaved_changes(tab)) {
        app.close_tab(tab);
        return;
    }
    ask_about(app, tab, PendingClose::Mode::CloseTab);
}

void close_all_tabs(App& app) {
    for (std::size_t i = app.tabs.size(); i-- > 0;) {
        if (!app.tab_has_unsaved_changes(i)) app.close_tab(i);
    }
    if (const std::optional<std::size_t> left = first_unsaved_tab(app)) {
        ask_about(app, *left, PendingClose::Mode::CloseAll);
    }
}

bool resolve_close_prompt(App& app, int choice) {
    if (!app.command_state.pending_close) return false;
    const PendingClose pending = *app.command_state.pending_close;
    const std::optional<std::size_t> tab = tab_of(app, pending.document);
    if (choice == 2 || !tab) {
        end_prompt(app);
        return true;
    }
    if (choice == 1) {
        // A document that needs a file name first is saved through the picker; the close then
        // waits for the user to close it again once it is saved.
        if (!commit_edits_before_save(app, *tab) || !files::save_tab(app, *tab, false) ||
            app.tab_has_unsaved_changes(*tab)) {
            end_prompt(app);
            return true;
        }
    }
    app.close_tab(*tab);
    end_prompt(app);
    if (pending.mode == PendingClose::Mode::CloseAll) {
        if (const std::optional<std::size_t> next = first_unsaved_tab(app)) {
            ask_about(app, *next, PendingClose::Mode::CloseAll);
        }
    }
    return true;
}

}  // namespace folionix::ui::commands
