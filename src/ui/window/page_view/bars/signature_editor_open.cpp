/*
 * Fills the editor from the saved settings and then shows the Signature dialog.
 */
#include "ui/window/page_view/bars/signature_editor_open.hpp"

#include "settings/app_state.hpp"
#include "settings/text_parse.hpp"
#include "ui/fill_sign/signature_editor.hpp"
#include "ui/widgets/form_controls.hpp"

namespace folionix::ui::fill_sign {

namespace {

// A longer author name is not a name anyone signs with.
constexpr std::size_t max_author_chars = 200;

}  // namespace

void open_signature_editor(settings::App& app, std::optional<SignatureEditor>& editor,
                           bool initials) {
    // Trimmed before it is cut, so spaces around the name do not use up the 200 characters. The
    // cut counts code points and never splits a UTF-8 sequence.
    const std::string_view author =
        widgets::first_code_points(settings::text::trim(app.settings.author), max_author_chars);
    editor = SignatureEditor::open(initials ? app.settings.initials : app.settings.signature,
                                   initials, author);
    app.dialog.open(settings::Dialog::Signature);
}

}  // namespace folionix::ui::fill_sign
