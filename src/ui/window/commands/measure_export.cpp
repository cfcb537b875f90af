/*
 * Lists the current document's measurements, turns the saved ones into CSV text and gives that
 * text to the continuation of a file picker, which reports through the status line. Measurements
 * in an unsupported format are counted for the user but don't stop the export.
 */
#include "ui/window/commands/measure_export.hpp"

#include <string>
#include <utility>

#include "annot/measure/measurement_list.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui_services/measurements_csv.hpp"

namespace folionix::ui::measure {

void export_csv(AppCore& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr)
        return;
    // A tab holds just an id, so the lookup can fail even when there is a tab.
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    if (doc == nullptr) {
        app.set_status("no such document");
        return;
    }
    if (!doc->document) {
        app.set_status("the document can't be read");
        return;
    }
    const annot::measure::MeasurementList listed =
        annot::measure::list_measurements(*doc->document);
    std::string csv = annot::measure::export_csv(listed.saved);
    // With 5 saved and 2 unsupported measurements, the text covers the 5, the status says 2, and
    // the picker still opens.
    if (!listed.unsupported.empty()) {
        app.set_status(i18n::fill_placeholders(
            i18n::tr("{n} measurements use an unsupported format and are left out."),
            {{"n", std::to_string(listed.unsupported.size())}}));
    }
    // Tied to no document: the file is written even when the document closed meanwhile.
    start_picker(app, measure_ui::measurements_csv_dialog({}), jobs::DocumentKey{},
                 measure_ui::measurements_csv_continuation<AppCore>(
                     std::move(csv), [](AppCore& target, std::string message) {
                         target.set_status(std::move(message));
                     }));
}

}  // namespace folionix::ui::measure
