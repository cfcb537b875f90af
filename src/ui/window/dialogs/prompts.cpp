#include <imgui.h>

#include <functional>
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
#include "ui/window/dialogs/document/properties_dialogs.hpp"
#include "ui/window/dialogs/outcome_actions.hpp"
#include "ui/window/dialogs/prompts/prompt_contents.hpp"
#include "ui/window/dialogs/prompts/save_prompt.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/prompts/update_dialog.hpp"
#include "ui/window/dialogs/prompts.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/recovery_prompt.hpp"

// The prompt pump: every frame it draws each pending prompt and the open dialog as one stack
// of modals, reads the answers given in that frame and carries them out.
namespace folionix::ui {

namespace {

bool document_open(const App& app, std::uint64_t id) {
    return app.engine.find(id) != nullptr;
}

// The stack in drawing order: a later prompt lies above an earlier one, the dialog above the
// pump's prompts and the permissions prompt above all. Preferences draws its own window.
enum class PromptLayer : std::uint8_t { Password, Link, LinkedPdf, FullScreen, Update, Dialog, Unlock };

// One frame's stack of modals and the answers they gave.
struct PromptStack {
    PromptStack(App& app, WindowCommands& commands) : app(app), commands(commands) {
        outcome.next_dialog = app.dialog;
    }
    PromptStack(const PromptStack&) = delete;
    PromptStack& operator=(const PromptStack&) = delete;

    void add(PromptLayer kind, dialogs::ModalLayer layer);

    App& app;
    WindowCommands& commands;
    const theme::Palette palette = theme::palette();
    dialogs::PromptAnswer password_answer = dialogs::PromptAnswer::Showing;
    dialogs::PromptAnswer unlock_answer = dialogs::PromptAnswer::Showing;
    std::uint8_t link_answer = dialogs::no_answer;
    std::uint8_t linked_pdf_answer = dialogs::no_answer;
    std::uint8_t full_screen_answer = dialogs::no_answer;
    std::optional<std::string> update_address;
    bool update_close = false;
    dialogs::DialogOutcome outcome;
    std::vector<dialogs::ModalLayer> layers;
    dialogs::PromptContext context{layers, palette};
};

// Add Symbol is a free-floating window of its own, never a modal of this stack; prompts about
// a document closed meanwhile go.
void settle_prompts(App& app) {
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
}

void add_open_password_layer(PromptStack& s) {
    if (!s.app.prompts.open_password_prompt)
        return;
    dialogs::ModalLayer layer{"password", dialogs::password_prompt_width, {}};
    layer.card = [&s](const std::function<void()>& above) {
        PasswordPrompt& prompt = *s.app.prompts.open_password_prompt;
        // The file name whole: the message wraps within the prompt.
        const std::string message = i18n::fill_placeholders(
            i18n::tr("“{name}” is protected. Enter a password to open it."),
            {{"name", prompt.name}});
        s.password_answer = dialogs::password_prompt_body(
            s.palette, "password", i18n::tr("Password required"), message, prompt.password,
            prompt.message, i18n::tr("Open"), above);
    };
    s.add(PromptLayer::Password, std::move(layer));
}

// The permissions prompt lies above everything: a command refused inside a dialog asks for the
// password over that dialog, and Escape answers the question asked last.
void add_unlock_layer(PromptStack& s) {
    if (!s.app.prompts.unlock_prompt)
        return;
    dialogs::ModalLayer layer{"unlock", dialogs::password_prompt_width, {}};
    layer.card = [&s](const std::function<void()>& above) {
        auto& prompt = *s.app.prompts.unlock_prompt;
        const std::string message = i18n::fill_placeholders(
            i18n::tr("“{name}” has security restrictions. Enter its "
                     "permissions password to lift them."),
            {{"name", prompt.name}});
        s.unlock_answer = dialogs::password_prompt_body(
            s.palette, "unlock", i18n::tr("Permissions password"), message, prompt.password,
            prompt.error, i18n::tr("Unlock"), above);
    };
    s.add(PromptLayer::Unlock, std::move(layer));
}

void add_question_layers(PromptStack& s) {
    App& app = s.app;
    dialogs::save_prompt(app, s.context, s.commands);
    if (app.prompts.link_prompt) {
        s.add(PromptLayer::Link, {"link_prompt", dialogs::link_prompt_width, [&s] {
                                dialogs::link_prompt_content(s.palette, *s.app.prompts.link_prompt,
                                                             s.link_answer);
                            }});
    }
    if (app.prompts.linked_pdf_prompt) {
        s.add(PromptLayer::LinkedPdf, {"remote_link_prompt", dialogs::linked_pdf_prompt_width, [&s] {
                                     dialogs::linked_pdf_prompt_content(
                                         s.palette, s.app.prompts.linked_pdf_prompt->path,
                                         s.linked_pdf_answer);
                                 }});
    }
    if (app.prompts.full_screen_prompt) {
        s.add(PromptLayer::FullScreen, {"full_screen_prompt", dialogs::full_screen_prompt_width, [&s] {
                                      dialogs::full_screen_prompt_content(s.palette,
                                                                          s.full_screen_answer);
                                  }});
    }
}

void add_window_layers(PromptStack& s) {
    App& app = s.app;
    if (app.prompts.update_dialog_open) {
        s.add(PromptLayer::Update, {"updates", dialogs::update_dialog_width, [&s] {
                                  dialogs::update_dialog_content(s.app, s.update_address,
                                                                 s.update_close);
                              }});
    }
    // With no dialog open the Document Properties copies and the shared field record go, however
    // the dialog was closed: the next opening reads the document again instead of showing what
    // was typed and never applied.
    if (!app.dialog.is_open()) {
        dialogs::drop_property_drafts(app.property_dialogs);
        app.field_dialogs.shared.reset();
    }
    if (app.dialog.id == static_cast<std::uint8_t>(Dialog::Properties))
        dialogs::prepare_properties_dialog(app, app.property_dialogs);
    const bool host_dialog =
        app.dialog.is_open() && app.dialog.id != static_cast<std::uint8_t>(Dialog::Preferences);
    if (host_dialog) {
        const auto shown = static_cast<Dialog>(app.dialog.id);
        s.add(PromptLayer::Dialog, {"dialog", dialogs::content_width(shown),
                              [&s] {
                                  dialogs::dialog_host_content(s.app, s.outcome, s.palette);
                              },
                              false, !dialogs::needs_an_answer(shown)});
    }
}

// The pump's prompts in their order, the open dialog last.
void prompt_pump(PromptStack& s) {
    add_open_password_layer(s);
    add_question_layers(s);
    add_window_layers(s);
}

// Checked again at the moment of opening: the browser gets only an address the safety check
// accepts, whoever stored the prompt.
void answer_link_prompt(App& app, std::uint8_t answer) {
    const dialogs::LinkPrompt prompt = *std::exchange(app.prompts.link_prompt, std::nullopt);
    if (answer == 1 && engine::check_link_uri(prompt.address)) app.open_url(prompt.address);
}

void answer_full_screen_prompt(App& app, WindowCommands& commands, bool dismissed,
                               std::uint8_t answer) {
    if (dismissed) {
        app.prompts.full_screen_prompt.reset();
    } else if (answer != dialogs::no_answer) {
        const std::uint64_t id = *std::exchange(app.prompts.full_screen_prompt, std::nullopt);
        if (answer == 1 && document_open(app, id)) {
            app.full_screen = true;
            commands.fullscreen = true;
        }
    }
}

// Carries out what one layer answered; closing a prompt answers its cancel.
void act_on_layer(PromptStack& s, WindowCommands& commands, PromptLayer kind, bool dismissed) {
    App& app = s.app;
    switch (kind) {
    // The password prompts settle their own dismissal as a cancel.
    case PromptLayer::Password:
        if (s.password_answer != dialogs::PromptAnswer::Showing && app.prompts.open_password_prompt)
            files::answer_open_password(
                app, s.password_answer == dialogs::PromptAnswer::Confirmed
                         ? std::optional(app.prompts.open_password_prompt->password)
                         : std::nullopt);
        break;
    case PromptLayer::Unlock:
        if (s.unlock_answer != dialogs::PromptAnswer::Showing && app.prompts.unlock_prompt)
            files::answer_permissions_password(
                app, s.unlock_answer == dialogs::PromptAnswer::Confirmed
                         ? std::optional(app.prompts.unlock_prompt->password)
                         : std::nullopt);
        break;
    case PromptLayer::Link:
        if (dismissed && s.link_answer == dialogs::no_answer)
            s.link_answer = 0;
        if (s.link_answer != dialogs::no_answer) answer_link_prompt(app, s.link_answer);
        break;
    case PromptLayer::LinkedPdf:
        if (dismissed && s.linked_pdf_answer == dialogs::no_answer)
            s.linked_pdf_answer = 0;
        if (s.linked_pdf_answer != dialogs::no_answer) {
            files::answer_linked_pdf_prompt(app, s.linked_pdf_answer == 1);
        }
        break;
    case PromptLayer::FullScreen:
        answer_full_screen_prompt(app, commands, dismissed, s.full_screen_answer);
        break;
    case PromptLayer::Update:
        dialogs::finish_update_dialog(app, dismissed, s.update_close, std::move(s.update_address));
        break;
    case PromptLayer::Dialog: dialogs::act_on_outcome(app, s.outcome, dismissed); break;
    }
}

void PromptStack::add(PromptLayer kind, dialogs::ModalLayer layer) {
    layer.answered = [this, kind](bool dismissed) { act_on_layer(*this, commands, kind, dismissed); };
    layers.push_back(std::move(layer));
}

}  // namespace

void prompt_frame(App& app, WindowCommands& commands) {
    settle_prompts(app);
    PromptStack s(app, commands);
    prompt_pump(s);
    add_unlock_layer(s);
    dialogs::draw_modal_stack(s.layers);
    for (dialogs::ModalLayer& layer : s.layers) {
        if (layer.answered) layer.answered(layer.close_request);
    }
}

}  // namespace folionix::ui
