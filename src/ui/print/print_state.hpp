#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"
#include "settings/app_state.hpp"
#include "settings/enums.hpp"
#include "ui/print/print_dialog_state.hpp"
#include "ui/print/print_job.hpp"

namespace folionix::ui {

namespace printing {

// The printers known, the one chosen and the jobs running.
struct State {
    std::optional<jobs::Receiver<std::vector<Printer>>> printer_list_rx;
    std::vector<Printer> printers;
    std::string printer;  // empty: saving the print-ready PDF instead
    print_ui::PrintDialogState dialog;
    bool printer_chosen = false;
    bool printers_loading = false;
    std::vector<print_ui::PrintJob> print_jobs;  // in start order
    // Lists the system's printers (off the interface thread); installed by the program.
    std::function<std::vector<Printer>()> printer_list;
};

// Starts listing the printers on a thread of its own when a list provider is installed and no
// listing runs yet; the frame takes the list when it arrives.
void start_printer_list(State& state, const jobs::RepaintHandle& repaint);

// Readies the Print dialog's choices for an opening over the tab (its selection and current
// page; none keeps them) and starts listing the printers.
void prepare_print_dialog(State& state, const settings::DocumentTab* tab, settings::Units units,
                          const jobs::RepaintHandle& repaint);

}  // namespace printing
}  // namespace folionix::ui
