/*
 * Puts a question between an edit and a certified document that forbids it, and remembers per
 * document which state broke the certification. A forbidden operation is parked in the command
 * state while the dialog is open; the answer either drops it or sends it through apply_edit again.
 */
#include "ui/window/editing/certified_edit.hpp"

#include <algorithm>
#include <utility>

#include "engine/commands/certified_changes.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::editing {

bool certification_given_up(const AppCore& app, std::uint64_t document) {
    const auto& broken = app.command_state.certification_broken;
    const auto found = broken.find(document);
    if (found == broken.end()) return false;
    // Lets the held edit pass while it is being applied, before its resulting state is known.
    if (found->second == commands::CommandState::kChangeUnderWay) return true;
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr) return false;
    // The states Undo goes back to: the breaking change is among them while it is not undone.
    return doc->state == found->second ||
           std::ranges::any_of(doc->undo, [&](const engine::UndoEntry& entry) {
               // Say the breaking change led from state 7 to 8, and a later edit to 9: Undo can
               // reach 8, so this is true. Undone back to 7, neither test finds 8 and the question
               // is asked again.
               return entry.state == found->second;
           });
}

bool hold_for_certification(AppCore& app, std::uint64_t document, const engine::EditOp& op) {
    commands::CommandState& state = app.command_state;
    if (certification_given_up(app, document)) return false;
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr || !doc->document) return false;
    const auto level = engine::certification_broken_by(*doc->document, op);
    if (!level) return false;
    state.held_certified_edit = commands::HeldCertifiedEdit{document, op, *level};
    app.dialog.open(settings::Dialog::CertifiedChange);
    return true;
}

void answer_certified_edit(AppCore& app, bool make_it) {
    // Taking the held edit out first makes a second answer do nothing.
    auto held = std::exchange(app.command_state.held_certified_edit, std::nullopt);
    if (!held) return;
    const settings::DocumentTab* tab = app.current_tab();
    // apply_edit works on the active tab, so the held edit is dropped if another document is
    // current.
    if (!make_it || tab == nullptr || tab->document_id != held->document) {
        app.set_status_tr("The change was not made; the certification stays valid");
        return;
    }
    auto& broken = app.command_state.certification_broken;
    // Must be set before apply_edit, which calls hold_for_certification itself and would otherwise
    // hold the same edit again.
    broken[held->document] = commands::CommandState::kChangeUnderWay;
    const bool made = apply_edit(app, std::move(held->op));
    const engine::OpenDocument* doc = app.engine.find(held->document);
    // The marker gives way to the state reached, or is removed on failure so that the next
    // forbidden change asks again.
    if (made && doc != nullptr)
        broken[held->document] = doc->state;
    else
        broken.erase(held->document);
}

}  // namespace folionix::ui::editing
