#pragma once

#include <cstdint>
#include <span>

#include "ui/dialogs/certificate_view.hpp"
#include "ui/dialogs/dialog_outcome.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {

// One certificate grid: two columns, striped rows, its state kept apart by `key` so each view
// of the viewer remembers its own.
void certificate_rows_area(std::uint8_t key, std::span<const CertificateField> rows);

// The viewer of `app.prompts.certificate_viewer`'s chain; without one both columns stay empty.
void certificate_viewer_body(AppCore& app, DialogOutcome& outcome);

}  // namespace folionix::ui::dialogs
