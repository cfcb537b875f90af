/*
 * Decides which commands have to wait while a document is being saved, and words the message that
 * says so.
 */
#include "ui/window/commands/save_wait.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::commands {

// The condition kind decides first; ids matter only for the kinds not listed. The two signing
// tests are prefixes, so an id that merely begins with "sign.certify" waits as well.
bool waits_for_save(const engine::CommandSpec& spec) {
    using K = engine::CommandCondition::Kind;
    switch (spec.condition.kind) {
        case K::AssemblePages:
        case K::ModifyContent:
        case K::Comment:
        case K::FillForm:
        case K::ManageComments:
        case K::ManageFormFields:
        case K::RedactionMarks:
        case K::PageMark:
        case K::ChangeSecurity:
        case K::CanUndo:
        case K::CanRedo:
            return true;
        default:
            // Signing writes the document's file and takes it back, as a save does.
            return spec.id == "file.revert" || spec.id == "file.save" || spec.id == "file.save_as" ||
                   spec.id.starts_with("sign.digital") || spec.id.starts_with("sign.certify");
    }
}

std::string save_wait_text(std::string_view name) {
    return i18n::fill_placeholders(i18n::tr("Wait for the save of {name} to end"),
                                   {{"name", std::string(name)}});
}

}  // namespace folionix::ui::commands
