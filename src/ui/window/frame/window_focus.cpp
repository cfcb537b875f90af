#include "ui/canvas/canvas_gesture.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/frame/frame_steps.hpp"

namespace folionix::ui {

namespace {

// While the user is asked something (or picks a command) the pages take no pointer input, so
// the window counts as unfocused for them.
bool pages_held(const AppCore& app) {
    return app.prompts.save_prompt || app.dialog.is_open() || app.prompts.open_password_prompt ||
           app.prompts.unlock_prompt || app.prompts.link_prompt ||
           app.prompts.update_dialog_open || app.palette_open;
}

}  // namespace

// A drag, band or pan that was going on when the window lost the keyboard (or a prompt came
// up) would otherwise go on when the pointer comes back, with a button long since let go.
void settle_window_focus(AppCore& app, const FrameInput& input) {
    app.window_focused = input.focused;
    const bool focused = input.focused && !pages_held(app);
    const settings::DocumentTab* current = app.current_tab();
    for (auto& [document, view] : app.tab_views) {
        if (!view) continue;
        if (focused && current != nullptr && current->document_id == document) continue;
        if (canvas::gesture_in_progress(view->tab.tools)) canvas::cancel_gesture(view->tab.tools);
        view->middle_pan = canvas::MiddlePan{};
        view->pointer_dragging = false;
    }
}

}  // namespace folionix::ui
