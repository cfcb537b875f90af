/*
 * Draws the unsaved-changes question and the password question, and calls for the recovery offer
 * first, once in each frame. The two prompts drawn here exist only while their field in the App is
 * set, and each frame either leaves that field alone or acts on a click. Answers are acted on
 * after the prompt's window has been ended, so the early returns leave no toolkit window open. A
 * password that opens a recovered snapshot also registers the new document with the recovery
 * session, while a cancelled one leads back to the offer.
 */
#include <imgui.h>

#include "i18n/lookup.hpp"
#include "settings/recovery_session.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/drawing.hpp"
#include "ui/window/recovery_prompt.hpp"

// The prompts the frame itself raises, drawn small until the prompt host takes them over.
namespace folionix::ui {

namespace {

void centre_next_window() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(size.x / 2, size.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
}

void save_prompt(App& app, WindowCommands& commands) {
    if (!app.save_prompt) return;
    centre_next_window();
    ImGui::SetNextWindowSize(ImVec2(420, 0));
    widgets::begin_window("Unsaved changes##save_prompt", nullptr,
                          ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                              ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextWrapped("%s", std::string(i18n::tr("Do you want to save your changes before closing?")).c_str());
    int choice = -1;
    if (widgets::button(std::string(i18n::tr("Save")).c_str())) choice = 1;
    ImGui::SameLine();
    if (widgets::button(std::string(i18n::tr("Don't Save")).c_str())) choice = 0;
    ImGui::SameLine();
    if (widgets::button(std::string(i18n::tr("Cancel")).c_str())) choice = 2;
    widgets::end_window();
    // -1 means no button was clicked in this frame and the prompt stays up. Otherwise 1 stands for
    // Save, 0 for Don't Save and 2 for Cancel.
    if (choice >= 0) app.resolve_save_prompt(choice, commands);
}

void password_prompt(App& app) {
    if (!app.open_password_prompt) return;
    // This refers into the optional itself, so it dangles after any reset() below; what is still
    // needed must be moved or copied out first.
    PasswordPrompt& prompt = *app.open_password_prompt;
    centre_next_window();
    ImGui::SetNextWindowSize(ImVec2(420, 0));
    widgets::begin_window("Password##open_password", nullptr,
                          ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                              ImGuiWindowFlags_NoSavedSettings);
    widgets::label(prompt.name);
    if (prompt.message) widgets::label(i18n::tr(*prompt.message));
    const bool entered = widgets::input_text(
        "##password", prompt.password,
        ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    bool open = entered || widgets::button(std::string(i18n::tr("Open")).c_str());
    ImGui::SameLine();
    const bool cancel = widgets::button(std::string(i18n::tr("Cancel")).c_str());
    widgets::end_window();
    if (cancel) {
        // A recovered snapshot left locked goes back on offer rather than out of sight.
        if (prompt.recovery && app.recovery) {
            // The entry is put back before the dialog opens, because the recovery prompt closes
            // itself when it finds the offered list empty.
            app.recovery->offered.push_back(*prompt.recovery);
            app.dialog.open(Dialog::Recovery);
        }
        app.open_password_prompt.reset();
        return;
    }
    if (!open) return;
    // The bytes were kept with the prompt: a retry does not read the file again.
    auto opened = engine::Engine::open(app.engine.open_options(), prompt.name, prompt.path,
                                       prompt.source, prompt.password);
    if (opened) {
        // Taken out before the reset destroys the prompt. It is needed after the install, since
        // registering the document needs the id that the install returns.
        const auto recovered = std::move(prompt.recovery);
        app.open_password_prompt.reset();
        const std::uint64_t id = app.install_document(std::move(*opened));
        if (recovered && app.recovery) {
            settings::recovery::register_document(*app.recovery, app.engine, id, *recovered);
        }
        return;
    }
    if (opened.error().kind() == engine::OpenError::Kind::WrongPassword ||
        opened.error().kind() == engine::OpenError::Kind::PasswordRequired) {
        // Only a password problem keeps the prompt for another try: the field is emptied and the
        // message appears above it in the next frame. Any other error closes the prompt and goes
        // to the status line.
        prompt.password.clear();
        prompt.message = wrong_password_message;
        return;
    }
    const std::string name = prompt.name;
    app.open_password_prompt.reset();
    app.set_status_with("Couldn't open {name}: {e}", {{"name", name}, {"e", opened.error().to_string()}});
}

}  // namespace

void draw_prompts(App& app, WindowCommands& commands) {
    // Runs first, so a protected snapshot met on a Recover click gets its password prompt in the
    // same frame.
    draw_recovery_prompt(app);
    password_prompt(app);
    save_prompt(app, commands);
}

}  // namespace folionix::ui
