#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"
#include "ui/print/print_job.hpp"

namespace folionix::ui {

namespace printing {

// The printers known, the one chosen and the jobs running.
struct State {
    std::optional<jobs::Receiver<std::vector<Printer>>> printer_list_rx;
    std::vector<Printer> printers;
    std::string printer;
    bool printer_chosen = false;
    bool printers_loading = false;
    std::vector<print_ui::PrintJob> print_jobs;  // in start order
    // Lists the system's printers (off the interface thread); installed by the program.
    std::function<std::vector<Printer>()> printer_list;
};

// Starts listing the printers on a thread of its own when a list provider is installed and no
// listing runs yet; the frame takes the list when it arrives.
void start_printer_list(State& state, const jobs::RepaintHandle& repaint);

}  // namespace printing
}  // namespace folionix::ui
