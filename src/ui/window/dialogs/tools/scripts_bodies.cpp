#include <array>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "forms/document_scripts.hpp"
#include "i18n/lookup.hpp"
#include "ui/dialogs/script_panes.hpp"
#include "ui/dialogs/scripts_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"
#include "ui/widgets/enter_press.hpp"
#include "ui/window/widgets/panel_fields.hpp"

// The JavaScript Console and Document JavaScripts. The console keeps its transcript for the
// whole run; the script list is read from the document every frame.
namespace folionix::ui::dialogs {

namespace {

// A row button showing its English label translated.
RowButton scripts_button(std::string_view label) {
    RowButton button;
    button.label = label;
    return button;
}

// A multi-line field that automation can find by `name` and type into.
void script_field(const char* id, std::string_view name, std::string& text, float rows,
                  std::string_view hint) {
    const ImGuiID item = ImGui::GetID(id);
    if (widgets::driver_focus_asked(item))
        ImGui::SetKeyboardFocusHere();
    ImGui::PushFont(theme::font(theme::FontFamily::Monospace, 13));
    const float height = ImGui::GetTextLineHeight() * rows + ImGui::GetStyle().FramePadding.y * 2;
    ImGui::InputTextMultiline(id, &text, ImVec2(-1, height));
    ImGui::PopFont();
    panels::finish_multiline_box(item, name, hint, text);
}

// The console's input. Ctrl+Enter runs it and ends the editing; the press is hidden from the
// box so that it never becomes a line break. True for Ctrl+Enter.
bool console_input_field(JsConsole& console) {
    const char* id = "##js-console-input";
    const bool run = widgets::take_toolkit_ctrl_enter(ImGui::GetID(id));
    script_field(id, "js-console-input", console.input, 4,
                 i18n::tr("JavaScript, e.g. getField(\"total\").value"));
    if (run) ImGui::ClearActiveID();
    return run;
}

std::vector<::folionix::forms::DocumentScript> listed_scripts(const AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr || !doc->document)
        return {};
    return ::folionix::forms::document_scripts(*doc->document);
}

}  // namespace

void js_console_body(AppCore& app, JsConsole& console, DialogOutcome& outcome) {
    const theme::Palette palette = theme::palette();
    heading(i18n::tr("JavaScript Console"), 18);
    gap(6);
    if (app.engine.javascript_off)
        message(i18n::tr("JavaScript is turned off (Preferences ▸ JavaScript)."),
                theme::rgba(palette.text_secondary));
    js_console_output_pane(console.output, palette);
    gap(6);
    const bool ctrl_enter = console_input_field(console);
    gap(8);
    const std::array<RowButton, 3> buttons{scripts_button("Run"), scripts_button("Close"),
                                           scripts_button("Clear")};
    const auto clicked = button_row(buttons);
    if ((clicked && *clicked == 0) || ctrl_enter)
        js::run_console_input(app.whole());
    else if (clicked && *clicked == 1)
        outcome.close = true;
    else if (clicked && *clicked == 2)
        console.output.clear();
}

void document_js_body(AppCore& app, DocumentScriptEditor& editor, DialogOutcome& outcome) {
    const theme::Palette palette = theme::palette();
    heading(i18n::tr("Document JavaScripts"), 18);
    gap(6);
    const std::vector<::folionix::forms::DocumentScript> listed = listed_scripts(app);
    std::vector<DocumentScript> shown;
    shown.reserve(listed.size());
    for (const ::folionix::forms::DocumentScript& script : listed)
        shown.push_back({script.name, script.script});
    doc_js_name_row(editor.name);
    gap(4);
    doc_js_list_pane(shown, palette, editor);
    gap(6);
    script_field("##doc-js-script", "doc-js-script", editor.text, 8, {});
    gap(8);
    // A tree the writer can't rewrite (split into kids) is refused by it, and the refusal is
    // reported as any failed edit is.
    const std::array<RowButton, 3> buttons{scripts_button("Save"), scripts_button("Close"),
                                           scripts_button("Delete")};
    const auto clicked = button_row(buttons);
    if (!clicked)
        return;
    if (*clicked == 0) {
        if (auto edit = save_script_edit(editor))
            editing::apply_edit(app, std::move(*edit));
    } else if (*clicked == 1) {
        outcome.close = true;
    } else if (auto edit = delete_script_edit(editor, listed)) {
        if (editing::apply_edit(app, std::move(*edit)))
            editor = {};
    }
}

}  // namespace folionix::ui::dialogs
