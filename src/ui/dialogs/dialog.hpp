#pragma once

// The one modal dialog the window shows is stored with the settings (a restart can reopen it), so
// its records live there; the interface names them as its own.
#include "settings/open_dialog.hpp"

namespace folionix::ui {

using settings::Dialog;
using settings::ExportKind;
using settings::MarksKind;
using settings::OpenDialog;
using settings::print_dialog;
using settings::PropertiesTab;

}  // namespace folionix::ui
