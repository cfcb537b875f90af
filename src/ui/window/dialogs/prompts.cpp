#include <imgui.h>

#include <vector>

#include "engine/links/link_safety.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/recovery_session.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/dialogs/confirmations.hpp"
#include "ui/dialogs/dialog_frame.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/prompt_rules.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/prompts/add_symbol_window.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/outcome_actions.hpp"
#include "ui/window/dialogs/prompts/prompt_contents.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/prompts/update_dialog.hpp"
#include "ui/window/dialogs/prompts.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/recovery_prompt.hpp"
#include "ui_services/web_address.hpp"

// The prompt pump: every frame it draws each pending prompt and the open dialog as one stack
// of modals, reads the answers given in that frame and carries them out.
namespace folionix::ui {

namespace {

// The document the unsaved-changes prompt asks about: every waiting close names one.
std::string unsaved_document_name(const App& app) {
    if (!app.command_state.pending_close) return {};
    const engine::OpenDocument* doc = app.engine.find(app.command_state.pending_close->document);
    return doc != nullptr ? doc->name : std::string();
}

bool document_open(const App& app, std::uint64_t id) {
    return app.engine.find(id) != nullptr;
}

}  // namespace

void draw_prompts(App& app, WindowCommands& commands) {
    // Add Symbol is a free-floating window of its own, never a modal of this stack.
    if (app.dialog.id == static_cast<std::uint8_t>(Dialog::AddSymbol)) {
        app.dialog.close();
        app.add_symbol.open = true;
    }
    dialogs::add_symbol_window(app, app.add_symbol);
    if (app.prompts.full_screen_prompt && !document_open(app, *app.prompts.full_screen_prompt))
        app.prompts.full_screen_prompt.reset();
    if (app.prompts.linked_pdf_prompt &&
        !document_open(app, app.prompts.linked_pdf_prompt->document))
        app.prompts.linked_pdf_prompt.reset();

    const theme::Palette palette = theme::palette();
    std::uint8_t password_answer = dialogs::no_answer;
    std::uint8_t unlock_answer = dialogs::no_answer;
    std::uint8_t save_answer = dialogs::unsaved_no_answer;
    std::uint8_t link_answer = dialogs::no_answer;
    std::uint8_t linked_pdf_answer = dialogs::no_answer;
    std::uint8_t full_screen_answer = dialogs::no_answer;
    dialogs::DialogOutcome outcome;
    outcome.next_dialog = app.dialog;

    // The stack in drawing order: a later prompt lies above an earlier one, the dialog above
    // all of them. Preferences draws its own window.
    enum class Layer : std::uint8_t { Password, Unlock, Save, Link, LinkedPdf, FullScreen, Update, Dialog };
    std::vector<Layer> kinds;
    std::vector<dialogs::ModalLayer> layers;
    if (app.prompts.open_password_prompt) {
        kinds.push_back(Layer::Password);
        layers.push_back({"password", dialogs::password_prompt_width, [&] {
                              PasswordPrompt& prompt = *app.prompts.open_password_prompt;
                              const std::string shown = dialogs::shortened_name(prompt.name);
                              const std::string message = i18n::fill_placeholders(
                                  i18n::tr("“{name}” is protected. Enter a password to open it."),
                                  {{"name", shown}});
                              dialogs::password_prompt_content(
                                  palette, i18n::tr("Password required"), message,
                                  prompt.password, prompt.message, i18n::tr("Open"),
                                  password_answer, shown != prompt.name ? prompt.name : "");
                          }});
    }
    if (app.prompts.unlock_prompt) {
        kinds.push_back(Layer::Unlock);
        layers.push_back({"unlock", dialogs::password_prompt_width, [&] {
                              const std::string& name = app.prompts.unlock_prompt->name;
                              const std::string shown = dialogs::shortened_name(name);
                              const std::string message = i18n::fill_placeholders(
                                  i18n::tr("“{name}” has security restrictions. Enter its "
                                           "permissions password to lift them."),
                                  {{"name", shown}});
                              dialogs::password_prompt_content(
                                  palette, i18n::tr("Permissions password"), message,
                                  app.prompts.unlock_prompt->password,
                                  app.prompts.unlock_prompt->error, i18n::tr("Unlock"),
                                  unlock_answer, shown != name ? name : "");
                          }});
    }
    if (app.prompts.save_prompt) {
        kinds.push_back(Layer::Save);
        const std::string name = unsaved_document_name(app);
        layers.push_back({"save_prompt", dialogs::unsaved_prompt_width, [&, name] {
                              dialogs::unsaved_changes_content(palette, name, save_answer);
                          }});
    }
    if (app.prompts.link_prompt) {
        kinds.push_back(Layer::Link);
        layers.push_back({"link_prompt", dialogs::link_prompt_width, [&] {
                              dialogs::link_prompt_content(palette, *app.prompts.link_prompt,
                                                           link_answer);
                          }});
    }
    if (app.prompts.linked_pdf_prompt) {
        kinds.push_back(Layer::LinkedPdf);
        layers.push_back({"remote_link_prompt", dialogs::linked_pdf_prompt_width, [&] {
                              dialogs::linked_pdf_prompt_content(
                                  palette, app.prompts.linked_pdf_prompt->path, linked_pdf_answer);
                          }});
    }
    if (app.prompts.full_screen_prompt) {
        kinds.push_back(Layer::FullScreen);
        layers.push_back({"full_screen_prompt", dialogs::full_screen_prompt_width, [&] {
                              dialogs::full_screen_prompt_content(palette, full_screen_answer);
                          }});
    }
    std::optional<std::string> update_address;
    bool update_close = false;
    if (app.prompts.update_dialog_open) {
        kinds.push_back(Layer::Update);
        layers.push_back({"updates", dialogs::update_dialog_width, [&] {
                              const dialogs::PromptStyle style(palette);
                              dialogs::update_dialog_content(app, update_address, update_close);
                          }});
    }
    const bool host_dialog =
        app.dialog.is_open() && app.dialog.id != static_cast<std::uint8_t>(Dialog::Preferences);
    if (host_dialog) {
        kinds.push_back(Layer::Dialog);
        const auto shown = static_cast<Dialog>(app.dialog.id);
        layers.push_back({"dialog", dialogs::content_width(shown),
                          [&] {
                              const dialogs::PromptStyle style(palette);
                              dialogs::show_dialog(app, outcome);
                          },
                          false, !dialogs::needs_an_answer(shown)});
    }
    dialogs::draw_modal_stack(layers);

    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const bool dismissed = layers[i].close_request;
        switch (kinds[i]) {
        case Layer::Password:
            if (dismissed && password_answer == dialogs::no_answer)
                password_answer = 1;
            if (password_answer != dialogs::no_answer && app.prompts.open_password_prompt)
                files::answer_open_password(
                    app, password_answer == 0
                             ? std::optional(app.prompts.open_password_prompt->password)
                             : std::nullopt);
            break;
        case Layer::Unlock:
            if (dismissed && unlock_answer == dialogs::no_answer)
                unlock_answer = 1;
            if (unlock_answer != dialogs::no_answer && app.prompts.unlock_prompt)
                files::answer_permissions_password(
                    app, unlock_answer == 0 ? std::optional(app.prompts.unlock_prompt->password)
                                            : std::nullopt);
            break;
        case Layer::Save:
            if (dismissed && save_answer == dialogs::unsaved_no_answer)
                save_answer = 2;
            if (save_answer != dialogs::unsaved_no_answer)
                app.resolve_save_prompt(save_answer, commands);
            break;
        case Layer::Link:
            if (dismissed && link_answer == dialogs::no_answer)
                link_answer = 0;
            if (link_answer != dialogs::no_answer) {
                const dialogs::LinkPrompt prompt =
                    *std::exchange(app.prompts.link_prompt, std::nullopt);
                // Checked again at the moment of opening: the browser gets only an address the
                // safety check accepts, whoever stored the prompt.
                if (link_answer == 1 && engine::check_link_uri(prompt.address)) {
                    if (auto opened = open_web_address(prompt.address); !opened)
                        app.set_status_with("Couldn't open {name}: {e}",
                                            {{"name", prompt.address},
                                             {"e", opened.error().to_string()}});
                }
            }
            break;
        case Layer::LinkedPdf:
            if (dismissed && linked_pdf_answer == dialogs::no_answer)
                linked_pdf_answer = 0;
            if (linked_pdf_answer != dialogs::no_answer) {
                files::answer_linked_pdf_prompt(app, linked_pdf_answer == 1);
            }
            break;
        case Layer::FullScreen:
            if (dismissed) {
                app.prompts.full_screen_prompt.reset();
            } else if (full_screen_answer != dialogs::no_answer) {
                const std::uint64_t id =
                    *std::exchange(app.prompts.full_screen_prompt, std::nullopt);
                if (full_screen_answer == 1 && document_open(app, id)) {
                    app.full_screen = true;
                    commands.fullscreen = true;
                }
            }
            break;
        case Layer::Update:
            dialogs::finish_update_dialog(app, dismissed, update_close, std::move(update_address));
            break;
        case Layer::Dialog: dialogs::act_on_outcome(app, outcome, dismissed); break;
        }
    }
}

}  // namespace folionix::ui
