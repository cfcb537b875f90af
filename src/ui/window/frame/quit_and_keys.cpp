#include <GLFW/glfw3.h>

#include "engine/commands/command_registry.hpp"
#include "settings/recovery_session.hpp"
#include "ui/canvas/canvas_gesture.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/frame/frame_steps.hpp"
#include "ui/window/page_view/object_nudge_keys.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/forms/field_selection.hpp"

namespace folionix::ui {

namespace {

constexpr std::uint8_t matched_mods = ModCtrl | ModAlt | ModShift;

// Ctrl must be exactly as asked; Alt and Shift must be held when asked and are ignored
// otherwise.
bool logical_match(std::uint8_t held, std::uint8_t asked) {
    if (((held & ModCtrl) != 0) != ((asked & ModCtrl) != 0)) return false;
    if ((asked & ModAlt) && !(held & ModAlt)) return false;
    if ((asked & ModShift) && !(held & ModShift)) return false;
    return true;
}

bool shortcut_modal(const App& app) {
    return app.prompts.save_prompt || app.dialog.is_open() || app.prompts.open_password_prompt ||
           app.prompts.unlock_prompt || app.prompts.link_prompt || app.prompts.update_dialog_open;
}

constexpr std::uint8_t tool_select = 0;
constexpr std::uint8_t tool_hand = 1;

bool preparing_form(const App& app, const settings::DocumentTab& tab) {
    const auto found = app.tab_views.find(tab.document_id);
    return found != app.tab_views.end() && found->second->tab.tools.form.preparing;
}

// Every placed widget of the document becomes the form selection the canvas picks up.
void select_all_fields(App& app, const settings::DocumentTab& tab) {
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (doc == nullptr) return;
    canvas::TabView& view = *app.tab_views.at(tab.document_id);
    ui::forms::select_all_fields(app.field_dialogs.selections[doc->id],
                                 canvas::form_fields_of(view, *doc).fields);
}

// Escape ends a canvas drag, band or drawing in progress, and nothing else of the keys runs in
// that frame: the same press must not also leave full screen or clear a selection.
bool cancel_canvas_gesture(App& app, const settings::DocumentTab& tab, FrameInput& input) {
    const auto found = app.tab_views.find(tab.document_id);
    if (found == app.tab_views.end()) return false;
    canvas::CanvasTools& tools = found->second->tab.tools;
    if (!canvas::gesture_in_progress(tools) || !input.consume_key(GLFW_KEY_ESCAPE, 0)) return false;
    canvas::cancel_gesture(tools);
    return true;
}

}  // namespace

bool FrameInput::consume_key(int key, std::uint8_t mods) {
    for (KeyEvent& e : keys) {
        if (e.pressed && !e.consumed && e.key == key && logical_match(e.mods, mods)) {
            e.consumed = true;
            return true;
        }
    }
    return false;
}

bool FrameInput::has_press(int key, std::uint8_t mods) const {
    for (const KeyEvent& e : keys) {
        if (e.pressed && !e.consumed && e.key == key && logical_match(e.mods, mods)) return true;
    }
    return false;
}

bool FrameInput::consume_exact_key(int key, std::uint8_t mods) {
    for (KeyEvent& e : keys) {
        if (e.pressed && !e.consumed && e.key == key && (e.mods & matched_mods) == mods) {
            e.consumed = true;
            return true;
        }
    }
    return false;
}

bool FrameInput::has_exact_press(int key, std::uint8_t mods) const {
    for (const KeyEvent& e : keys) {
        if (e.pressed && e.key == key && (e.mods & matched_mods) == mods) return true;
    }
    return false;
}

void App::clear_recovery_when_all_saved() {
    if (!recovery || any_unsaved_changes()) return;
    settings::recovery::clear_all(*recovery);
}

// Once every unsaved document was answered for, the window closes in this frame.
void close_if_allowed(App& app, WindowCommands& commands) {
    if (!app.close_allowed || app.quitting) return;
    app.clear_recovery_when_all_saved();
    app.quitting = true;
    commands.close = true;
}

void App::resolve_save_prompt(SaveChoice choice, WindowCommands& commands) {
    if (!prompts.save_prompt)
        return;
    // A prompt whose close request went away has nothing left to ask: it just closes.
    ui::files::save_with_prompt(*this, choice);
    close_if_allowed(*this, commands);
}

void apply_quit_and_close(App& app, FrameInput& input, WindowCommands& commands) {
    if (input.has_exact_press(GLFW_KEY_Q, ModCtrl)) {
        ui::commands::request_quit(app);
        commands.repaint = true;
    }
    const bool unsaved = app.any_unsaved_changes();
    app.unsaved_flag->store(unsaved);
    if (input.close_requested && !app.quitting && !app.close_allowed) {
        ui::commands::request_quit(app);
        if (!app.close_allowed) {
            commands.cancel_close = true;
            commands.repaint = true;
        }
    }
    close_if_allowed(app, commands);
}

void apply_keyboard(App& app, FrameInput& input, WindowCommands& commands) {
    if (app.prompts.save_prompt && !app.prompts.link_prompt && !app.prompts.full_screen_prompt &&
        !app.prompts.update_dialog_open && !app.dialog.is_open() && !app.prompts.unlock_prompt) {
        SaveChoice choice = SaveChoice::None;
        if (input.consume_key(GLFW_KEY_ENTER, 0) || input.consume_key(GLFW_KEY_KP_ENTER, 0)) {
            choice = SaveChoice::Save;
        } else if (input.consume_key(GLFW_KEY_ESCAPE, 0)) {
            choice = SaveChoice::Cancel;
        } else if (input.consume_key(GLFW_KEY_D, ModCtrl) || input.consume_key(GLFW_KEY_D, ModAlt) ||
                   input.consume_key(GLFW_KEY_N, ModAlt)) {
            choice = SaveChoice::DontSave;
        }
        if (choice != SaveChoice::None) app.resolve_save_prompt(choice, commands);
        return;
    }
    if (shortcut_modal(app)) return;

    settings::DocumentTab* tab = app.current_tab();
    if (tab != nullptr && cancel_canvas_gesture(app, *tab, input)) return;
    for (const ShortcutRow& row : app.shortcuts) {
        if (input.text_input_focused && !row.while_typing) continue;
        // Without a view to go back or forward to, the history keys stay for the page view.
        if (row.id == "view.previous_view" || row.id == "view.next_view") {
            const engine::CommandSpec* spec = engine::find_command(row.id);
            if (spec == nullptr || !ui::commands::is_enabled(app, *spec)) continue;
        }
        if (!input.consume_exact_key(row.key, row.mods)) continue;
        if (tab != nullptr && input.text_input_focused) {
            app.queued_commands.push_back({row.id, true, tab->document_id});
            commands.repaint = true;
        } else if (row.id == "file.close" && tab == nullptr && input.platform == Platform::Mac) {
            // With no document left, the close key closes the window as it does there.
            commands.close = true;
        } else if (app.run_command) {
            app.run_command(app, row.id);
        }
        tab = app.current_tab();  // a command may have switched or closed the tab
    }

    // The combine workspace's file preview takes that Escape for itself.
    if (app.full_screen && !app.combine.preview && input.has_press(GLFW_KEY_ESCAPE, 0)) {
        app.full_screen = false;
        commands.fullscreen = false;
    }

    if (tab == nullptr) return;
    if (!app.dialog.is_open() && !app.palette_open && !input.text_input_focused) {
        if (preparing_form(app, *tab)) {
            if (input.consume_key(GLFW_KEY_A, ModCtrl)) select_all_fields(app, *tab);
        } else if (const auto view = app.tab_views.find(tab->document_id);
                   view != app.tab_views.end() && view->second &&
                   input.consume_key(GLFW_KEY_A, ModCtrl)) {
            // Every page in the grid, the page being read staying current; in the page view the
            // text of that page.
            view->second->tab.select_all();
        } else if (tab->organize && input.consume_key(GLFW_KEY_A, ModCtrl)) {
            std::vector<std::uint64_t> all(tab->page_count);
            for (std::uint64_t i = 0; i < all.size(); ++i) all[i] = i;
            const std::uint64_t reading = tab->current_page;
            tab->select_pages(all);
            tab->current_page = reading;
        }
    }
    // Space lends the Hand tool while it is held.
    if (app.tool_before_space && !input.space_held) {
        const std::uint8_t before = *app.tool_before_space;
        app.tool_before_space.reset();
        if (app.tool == tool_hand) app.tool = before;
    }
    if (input.held_mods == 0 && !input.text_input_focused && !app.dialog.is_open() &&
        !app.palette_open) {
        if (input.has_press(GLFW_KEY_V, 0)) {
            app.tool = tool_select;
            app.tool_before_space.reset();
        }
        if (input.has_press(GLFW_KEY_H, 0)) {
            app.tool = tool_hand;
            app.tool_before_space.reset();
        }
        if (input.space_held && !app.tool_before_space && app.tool != tool_hand) {
            app.tool_before_space = app.tool;
            app.tool = tool_hand;
        }
    }
    if (nudge_selected_objects(app, input)) commands.repaint = true;
}

void run_queued_commands(App& app, std::vector<QueuedCommand> queued) {
    if (app.prompts.save_prompt || !app.run_command)
        return;
    for (const QueuedCommand& command : queued) {
        if (command.bound) {
            const settings::DocumentTab* tab = app.current_tab();
            if (tab == nullptr || tab->document_id != command.document) continue;
        }
        app.run_command(app, command.id);
    }
}

}  // namespace folionix::ui
