#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The "Check for updates" dialog. It contacts nothing by itself: the check is the window's
// update checker (`updates::check_for_updates` starts it), and a newer release is only offered
// through its release page, which opens in the browser when the user asks.
namespace folionix::ui::dialogs {

inline constexpr float update_dialog_width = 420;

// Opens a release page in the browser; a failure is reported in the status line.
void open_release_page(AppCore& app, std::string_view address);

// The dialog's content for one frame. `open_address` is the address to open when the dialog
// closes; `close` is set by its buttons.
void update_dialog_content(const AppCore& app, std::optional<std::string>& open_address,
                           bool& close);

// After the frame: a dismissed or closed dialog is closed, and the address chosen with
// "Download" opens in the browser.
void finish_update_dialog(AppCore& app, bool dismissed, bool close,
                          std::optional<std::string> open_address);

}  // namespace folionix::ui::dialogs
