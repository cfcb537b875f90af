#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/channel.hpp"

namespace folionix::ui {

struct Printer {
    std::string name;
    bool is_default = false;
};

// One outcome of a print job: a status text, or "sent" with the printer and an optional message.
struct PrintOutcome {
    bool sent = false;
    std::string text;  // status text, or the printer's name when sent
    std::optional<std::string> message;
};

// A running print job, polled every frame: appends its outcomes, false once it has finished.
using PrintJob = std::function<bool(std::vector<PrintOutcome>&)>;

namespace printing {

// The printers known, the one chosen and the jobs running.
struct State {
    std::optional<jobs::Receiver<std::vector<Printer>>> printer_list_rx;
    std::vector<Printer> printers;
    std::string printer;
    bool printer_chosen = false;
    bool printers_loading = false;
    std::vector<PrintJob> print_jobs;
    // Lists the system's printers (off the interface thread); installed by the program.
    std::function<std::vector<Printer>()> printer_list;
};

}  // namespace printing
}  // namespace folionix::ui
