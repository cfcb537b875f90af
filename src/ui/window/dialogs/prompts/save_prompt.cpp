/*
 * Queues one modal layer per frame while a save prompt is set: drawing the layer records the
 * pressed button in the prompt, and its `answered` callback then passes the result to
 * `resolve_save_prompt`.
 */
#include "ui/window/dialogs/prompts/save_prompt.hpp"

#include <string>

#include "ui/window/app.hpp"
#include "ui/window/dialogs/prompts/prompt_contents.hpp"
#include "ui/dialogs/dialog_frame.hpp"
#include "ui/window/files/close_prompt.hpp"

namespace folionix::ui::dialogs {

void save_prompt(App& app, PromptContext& context, WindowCommands& commands) {
    if (!app.prompts.save_prompt) return;
    const std::optional<std::size_t> tab = commands::asked_tab(app);
    // No tab to ask about and a tab whose document the engine can't find both give null here.
    const engine::OpenDocument* doc = tab ? app.engine.find(app.tabs[*tab].document_id) : nullptr;
    if (doc == nullptr) {
        app.resolve_save_prompt(SaveChoice::DontSave, commands);
        return;
    }
    // Cleared before each drawing, so a choice seen in `answered` was made in this frame.
    app.prompts.save_prompt->choice = SaveChoice::None;
    ModalLayer layer{"save_prompt", unsaved_prompt_width,
                     [&app, &palette = context.palette, name = doc->name] {
                         if (app.prompts.save_prompt)
                             save_prompt_body(palette, name, app.prompts.save_prompt->choice);
                     }};
    // Holds `app` and `commands` by reference, so both must outlive the layer.
    layer.answered = [&app, &commands](bool dismissed) {
        if (!app.prompts.save_prompt) return;
        SaveChoice choice = app.prompts.save_prompt->choice;
        // A pressed button wins over a dismissal: Save with `dismissed` stays Save, None with it
        // becomes Cancel, and None alone keeps the prompt waiting.
        if (choice == SaveChoice::None && dismissed) choice = SaveChoice::Cancel;
        if (choice != SaveChoice::None) app.resolve_save_prompt(choice, commands);
    };
    context.layers.push_back(std::move(layer));
}

}  // namespace folionix::ui::dialogs
