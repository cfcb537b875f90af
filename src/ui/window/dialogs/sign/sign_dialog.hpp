#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/sign_ui/sign_dialog_state.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The Sign dialog: choosing or adding a digital ID, then signing or certifying the current
// document into a signed copy.
namespace folionix::ui::sign_ui {

// Every way of signing ends here: the certificate database's identities are listed again, the
// first usable ID is selected and the dialog opens on the page that fits the list.
void open_sign_dialog(App& app, std::uint64_t page_index, SignTarget target,
                      std::optional<std::string> field_name, std::optional<std::uint8_t> certify);

// The same for an invisible signature on the current tab's page.
void open_invisible_sign_dialog(App& app, std::optional<std::uint8_t> certify);

// Actions of the pages, run after the frame's widgets.
void import_digital_id(App& app);
void create_digital_id(App& app);
void pick_digital_id_file(App& app);
void pick_signature_picture(App& app);
// Loads the ID, builds the request and asks where the signed copy goes; true when the dialog
// may close (the signing then runs when the file is chosen).
bool start_signing(App& app);

}  // namespace folionix::ui::sign_ui

namespace folionix::ui::dialogs {

// The page the dialog is on, with its actions; a dialog named with no state of its own signs
// invisibly on the current page.
void signing_dialog(App& app, DialogOutcome& outcome);

}  // namespace folionix::ui::dialogs
