/*
 * Runs form field detection on the current tab's document with the MuPDF engine and turns the
 * result into a status message: the error, none found, one, or a count.
 */
#include "ui/window/commands/detect_fields.hpp"

#include <string>

#include "engine/commands/detect_form_fields.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::js {

void detect_form_fields(AppCore& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr)
        return;
    // The dereference counts on active_tab being set whenever current_tab() gives a tab.
    const std::size_t index = *app.active_tab;
    const auto added =
        engine::detect_form_fields(app.engine, tab->document_id, {}, render::mupdf::mupdf_engine());
    if (!added) {
        app.set_status(added.error().to_string());
        return;
    }
    if (added->empty()) {
        app.set_status_tr("No form fields were detected");
        return;
    }
    editing::clamp_tab_to_document(app, index);
    // One field has a text of its own because the counted one is plural: 3 fields give "Detected 3
    // form fields".
    if (added->size() == 1) {
        app.set_status_tr("Detected 1 form field");
    } else {
        app.set_status_with("Detected {n} form fields", {{"n", std::to_string(added->size())}});
    }
}

}  // namespace folionix::ui::js
