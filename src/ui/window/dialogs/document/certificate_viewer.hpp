#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/dialogs/certificate_view.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {

// The viewer of `app.prompts.certificate_viewer`'s chain; without one both columns stay empty.
void certificate_viewer_body(AppCore& app, DialogOutcome& outcome);

}  // namespace folionix::ui::dialogs

namespace folionix::ui::sign_ui {

// One certificate of the chain list, `row` rows from the top and `index` in the chain: indented
// by the row, shown by its subject's name, selected by a click.
void chain_row(std::size_t row, std::size_t& selected, std::size_t index,
               const sign::x509::Certificate& certificate);
// The chain, 200 points wide: its last certificate at the top, its first at the bottom.
void certificate_chain_list(CertificateViewerState& state);
// Summary, Details and Trust as pills; a click sets the tab.
void certificate_tabs(std::uint8_t& tab);

// One certificate grid: two columns, labels in the palette's muted text colour, its state kept
// apart by `key` so each view of the viewer remembers its own.
void certificate_rows_area(std::uint8_t key, std::span<const dialogs::CertificateField> rows,
                           const theme::Palette& palette);

// What one frame of the viewer asks for besides closing: trusting or exporting a copy of the
// certificate shown; neither when both are empty.
struct ViewerAction {
    std::optional<sign::x509::Certificate> trust;
    std::optional<sign::x509::Certificate> export_of;
};

struct ViewerFrame {
    bool closed = false;
    ViewerAction action;
};

// One frame of the Certificate Viewer over `state`: the chain, the shown certificate's details
// and OK. The caller carries out the action and closes the dialog.
ViewerFrame certificate_viewer(CertificateViewerState& state,
                               std::span<const sign::x509::Certificate> trusted,
                               const theme::Palette& palette);

}  // namespace folionix::ui::sign_ui
