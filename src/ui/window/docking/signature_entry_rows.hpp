#pragma once

#include <optional>
#include <string>

#include "sign/signature_report.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/side_panel_texts.hpp"
#include "ui/window/docking/panel_context.hpp"

// The pieces of the Signatures panel. Each writes what the user asked for into the frame's one
// request slot, a later request replacing an earlier one; the panel's owner carries it out.
namespace folionix::ui::sign_ui {

// "Validate all": a click asks for every signature to be checked again.
void validate_all_button(std::optional<panels::SignatureAction>& request);

// A signature entry's header row: its chevron, status icon ("square" when the set lacks it) and
// title in semibold 12.5 points. True when the chevron or the title was clicked.
bool signature_header(bool expanded, const widgets::StatusIcon& status, const std::string& title);

// A signed entry opened: its status, findings, details, field line and actions.
void signature_details(const sign::SignatureReport& report,
                       std::optional<panels::SignatureAction>& request,
                       const theme::Palette& palette);

// What can be done with a signed entry, in a row that wraps.
void signature_actions(const sign::SignatureReport& report,
                       std::optional<panels::SignatureAction>& request);

// The document has no signature fields: the icon and "This document has no signatures.".
void no_signatures();

}  // namespace folionix::ui::sign_ui
