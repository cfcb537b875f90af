/*
 * Covers both halves of a CSV export: it describes the save dialog, and it writes the text once a
 * path is picked, giving back success and failure alike as one string to display.
 */
#include "ui_services/measurements_csv.hpp"

#include "i18n/lookup.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::ui::measure_ui {

std::string save_measurements_csv(std::string_view csv, const std::filesystem::path& path) {
    if (auto written = platform::write_file_atomic(path, csv); !written) {
        return written.error().to_string();
    }
    return std::string(i18n::tr("Saved measurements."));
}

jobs::DialogRequest measurements_csv_dialog(std::string title) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.title = std::move(title);
    request.filters.push_back({"CSV", {"csv"}});
    request.file_name = "measurements.csv";
    return request;
}

}  // namespace folionix::ui::measure_ui
