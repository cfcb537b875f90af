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
void certificate_chain_row(std::size_t row, std::size_t& selected, std::size_t index,
                           const sign::x509::Certificate& certificate);
// Summary, Details and Trust as pills; a click sets the tab.
void certificate_tabs(std::uint8_t& tab);

// One certificate grid: two columns, labels in the palette's muted text colour, its state kept
// apart by `key` so each view of the viewer remembers its own.
void certificate_rows_area(std::uint8_t key, std::span<const dialogs::CertificateField> rows,
                           const theme::Palette& palette);

// What one frame of the viewer asks for besides closing: trusting or exporting a copy of the
// certificate shown, or nothing. A later request in a frame replaces an earlier one.
struct CertificateAction {
    enum class Kind : std::uint8_t { AddToTrusted, Export, None };
    Kind kind = Kind::None;
    std::optional<sign::x509::Certificate> certificate;  // the copy to act on; none for None
};

struct ViewerFrame {
    bool closed = false;
    CertificateAction action;
};

// The chain, the root at the top without indentation and each certificate 12 points further in
// below its issuer; a click selects one.
void certificate_chain_list(CertificateViewerState& state);

// The selected certificate in its Summary, Details and Trust tabs with Export; nothing for an
// empty chain. Trusting or exporting it goes to `action`.
void certificate_details(CertificateViewerState& state,
                         std::span<const sign::x509::Certificate> trusted,
                         const theme::Palette& palette, CertificateAction& action);

// The two columns side by side, 16 points apart: the chain list and the details.
void certificate_viewer_body(CertificateViewerState& state, const theme::Palette& palette,
                             std::span<const sign::x509::Certificate> trusted,
                             CertificateAction& action);

// The viewer's closing row, OK at its right end: `close` becomes whether OK was clicked in this
// frame.
void certificate_viewer_buttons(bool& close);

// One frame of the Certificate Viewer over `state`: the chain, the shown certificate's details
// and OK. The caller carries out the action and closes the dialog.
ViewerFrame certificate_viewer(CertificateViewerState& state,
                               std::span<const sign::x509::Certificate> trusted,
                               const theme::Palette& palette);

}  // namespace folionix::ui::sign_ui
