/*
 * Fixed tables that give each dialog its content width, the owner of its closing buttons and, for
 * the standard row, the buttons themselves. No state is kept: the answers depend on the arguments
 * alone. A dialog missing from a table gets that switch's default, so a new one starts out 520
 * wide and draws its own buttons.
 */
#include "ui/dialogs/dialog_frame.hpp"

namespace folionix::ui::dialogs {

float content_width(Dialog dialog) {
    switch (dialog) {
    case Dialog::About:
    case Dialog::RedactProps: return 780;
    case Dialog::Properties:
    case Dialog::JsConsole:
    case Dialog::DocumentJs: return 640;
    case Dialog::ActionWizard: return 620;
    case Dialog::FieldProps:
    case Dialog::BulkFieldProps: return 600;
    case Dialog::Print: return 820;
    case Dialog::Marks: return 720;
    case Dialog::CertificateViewer: return 700;
    case Dialog::RemoveHidden:
    case Dialog::Sanitize: return 440;
    case Dialog::RedactSearch:
    case Dialog::RedactApply: return 420;
    default: return 520;
    }
}

Footer footer_of(Dialog dialog) {
    switch (dialog) {
    case Dialog::AddSymbol:
    case Dialog::WordCount:
    case Dialog::Properties:
    case Dialog::About:
    case Dialog::Shortcuts:
    case Dialog::Split:
    case Dialog::NumberPages:
    case Dialog::Recovery: return Footer::Standard;
    case Dialog::Signature:
    case Dialog::Sign:
    case Dialog::Preferences:
    case Dialog::CertificateViewer: return Footer::InBody;
    default: return Footer::Own;
    }
}

// Does not consult footer_of, so a dialog listed there under another footer would still get a row
// here.
std::vector<FooterButton> standard_buttons(Dialog dialog, bool has_ok_action) {
    switch (dialog) {
    case Dialog::Split: return {{"Split", FooterAction::Split}, {"Cancel", FooterAction::Cancel}};
    case Dialog::NumberPages:
        return {{"OK", FooterAction::NumberPagesOk}, {"Cancel", FooterAction::Cancel}};
    case Dialog::Recovery:
        return {{"Recover", FooterAction::Recover}, {"Discard", FooterAction::Discard}};
    // Only dialogs without a row of their own above look at has_ok_action; Split, for one, ignores
    // it.
    default:
        if (has_ok_action)
            return {{"OK", FooterAction::Ok}, {"Cancel", FooterAction::Cancel}};
        return {{"Close", FooterAction::Close}};
    }
}

}  // namespace folionix::ui::dialogs
