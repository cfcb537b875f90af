#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"
#include "settings/app_state.hpp"
#include "settings/enums.hpp"
#include "tolvo/print/print_options.hpp"
#include "ui/print/print_dialog_state.hpp"
#include "ui/print/print_job.hpp"

namespace folionix::ui {

namespace printing {

// A printer's driver settings as its thread read them.
struct DriverSettingsRead {
    std::string printer;
    std::vector<tolvo_print::DriverSetting> settings;
};

// The answer of the printer settings asked to show a printer's dialog.
struct PreferencesAnswer {
    std::string printer;
    std::optional<std::string> error;  // none: the dialog is showing
};

// The printers known, the one chosen and the jobs running.
struct State {
    std::optional<jobs::Receiver<std::vector<Printer>>> printer_list_rx;
    std::vector<Printer> printers;
    print_ui::PrintDialogState dialog;  // the chosen printer among its choices
    bool printer_chosen = false;
    bool printers_loading = false;
    std::vector<print_ui::PrintJob> print_jobs;  // in start order
    // The Printer box was drawn open in the last frame (set by its drawing, taken by the frame).
    bool printer_box_open = false;
    // A list that arrived while the open box showed rows it would move; taken once it closes.
    std::optional<std::vector<Printer>> waiting_list;
    // Lists the system's printers (off the interface thread); installed by the program.
    std::function<std::vector<Printer>()> printer_list_provider;
    // The driver's own settings of `driver_printer`, shown while that printer is chosen; read
    // on a thread by `driver_reader` (installed by the program) whenever the chosen printer
    // differs from the one they were read for.
    std::vector<tolvo_print::DriverSetting> driver_settings;
    std::string driver_printer;
    std::optional<jobs::Receiver<DriverSettingsRead>> driver_settings_rx;
    std::function<std::vector<tolvo_print::DriverSetting>(const std::string&)> driver_reader;
    // Properties… asks the printer settings on a thread, since they may take seconds to start;
    // `preferences_asked` names the printer a click asked for until its asking starts.
    std::string preferences_asked;
    std::optional<jobs::Receiver<PreferencesAnswer>> preferences_rx;
};

// Starts listing the printers on a thread of its own when a list provider is installed and no
// listing runs yet; the frame takes the list when it arrives.
void start_printer_list(State& state, const jobs::RepaintHandle& repaint);

// Whether the open Printer box may take a new list: its rows are "Save as PDF", the printers
// and, while listing, "Looking for printers…", so a list that repeats the shown printers in
// order and adds any below them leaves every row the user can click where it was.
bool keeps_printer_rows(const std::vector<Printer>& shown, const std::vector<Printer>& arrived);

// Takes the printer list its thread posted, choosing the default printer unless the user chose
// one. While the Printer box is open a list that would move its rows waits until the box
// closes, so a click lands on the row it was aimed at. Gives whether a list is waiting.
bool take_printer_list(State& state);

// Takes the driver settings a thread read, and starts reading those of the chosen printer when
// they are not the ones held and no reading runs. Settings read for another printer than the
// one the dialog's own choices were made for start those choices afresh.
void follow_driver_settings(State& state, const jobs::RepaintHandle& repaint);

// Starts asking for the printer's dialog that Properties… asked for, unless an asking runs, and
// takes the answer into the dialog: a refusal shows under the printer it belongs to.
void follow_printer_preferences(State& state, const jobs::RepaintHandle& repaint);

// Readies the Print dialog's choices for an opening over the tab (its selection and current
// page; none keeps them) and starts listing the printers.
void prepare_print_dialog(State& state, const settings::DocumentTab* tab, settings::Units units,
                          const jobs::RepaintHandle& repaint);

}  // namespace printing
}  // namespace folionix::ui
