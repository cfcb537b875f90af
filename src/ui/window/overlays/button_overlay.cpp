/*
 * Carries out what a click on a form's button asks for. `pushed_button_step` takes the pending
 * click out of the view and hands it to `run_button_action`, which gets a plan from
 * `button_outcome` and applies it: first the field editor, the queued edit and the status line,
 * then at most one request. A request either acts at once through the app or the tab, or is left
 * in the view as its `button_request`.
 */
#include "ui/window/overlays/button_overlay.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/document/layers.hpp"
#include "ui/canvas/overlays/link_actions.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/overlays/page_overlays.hpp"

namespace folionix::ui::canvas {

namespace {

// Keeps the order of the action's changes. Each operation goes over as a bare number, so the
// numbering of its enumerators has to agree with what the engine reads.
std::vector<engine::LayerStateChange> layer_changes(const folionix::forms::SetOcgStateAction& a) {
    std::vector<engine::LayerStateChange> out;
    out.reserve(a.changes.size());
    for (const auto& [op, id] : a.changes) {
        out.push_back({static_cast<std::uint8_t>(op), id.number, id.generation});
    }
    return out;
}

}  // namespace

void run_button_action(AppCore& app, TabView& view, const engine::OpenDocument& doc,
                       std::string_view button, const folionix::forms::ButtonAction& action) {
    DocumentTab& tab = view.tab;
    // The last page of the document and of the tab, whichever is smaller (0 without pages).
    const std::uint64_t document_last = doc.pages.empty() ? 0 : doc.pages.size() - 1;
    const std::uint64_t tab_last = tab.page_count == 0 ? 0 : tab.page_count - 1;
    std::vector<std::string> names;
    for (const folionix::forms::Field& field : form_fields_of(view, doc).fields) {
        names.push_back(field.name);
    }
    // The smaller last index bounds the page jumps: with 10 pages in the document and 8 in the
    // tab, the limit passed is 7.
    ButtonOutcome out = button_outcome(button, action, names, std::min(document_last, tab_last));
    if (out.close_field_editor) view.field_editor = {};
    if (out.edit) replace_queued_edit(tab, std::move(*out.edit));
    if (out.status) app.set_status(std::move(*out.status));
    using Request = ButtonOutcome::Request;
    switch (out.request) {
    case Request::None: break;
    case Request::Print: app.run_command(app.whole(), "print.dialog"); break;
    case Request::SaveAs: app.run_command(app.whole(), "file.save_as"); break;
    case Request::NextPage: tab.step_page(true); break;
    case Request::PreviousPage: tab.step_page(false); break;
    case Request::GoToPage: tab.go_to_page(out.page); break;
    case Request::OpenAddress: check_and_open_uri(app, out.text, dialogs::LinkSource::Button); break;
    case Request::SetLayers:
        // An action of any other type leaves the layers as they are.
        if (const auto* ocg = std::get_if<folionix::forms::SetOcgStateAction>(&action)) {
            const std::vector<engine::LayerStateChange> changes = layer_changes(*ocg);
            apply_layer_states(app, tab, changes, ocg->preserve_rb);
        }
        break;
    // `button` is only a view, so the stored request takes its own copy of the name. The flag
    // tells an icon pick (true) from a script (false).
    case Request::PickIcon: view.button_request = ButtonRequest{true, std::string(button), {}}; break;
    case Request::RunScript:
        view.button_request = ButtonRequest{false, std::string(button), std::move(out.text)};
        break;
    }
}

void pushed_button_step(AppCore& app, TabView& view, const engine::OpenDocument& doc) {
    // The slot is emptied before the action runs, so one click is carried out once.
    std::optional<PushedButton> pushed = std::exchange(view.pushed_button, std::nullopt);
    if (pushed) run_button_action(app, view, doc, pushed->button, pushed->action);
}

}  // namespace folionix::ui::canvas
