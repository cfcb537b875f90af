#pragma once

#include <cstdint>

#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"

// The print job's progress as its thread reports it to the interface.
namespace folionix::ui::print_ui {

// One sheet sent to the printer: how many are done of how many in all.
struct PrintSheetProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    bool operator==(const PrintSheetProgress&) const = default;
};

// Posts the two numbers on the job's channel and asks for a frame, so the progress shows without
// waiting for input. A channel whose interface end is gone takes nothing; the job prints on.
void print_progress(jobs::Sender<PrintSheetProgress>& channel, const jobs::RepaintHandle& repaint,
                    std::uint64_t done, std::uint64_t total);

}  // namespace folionix::ui::print_ui
