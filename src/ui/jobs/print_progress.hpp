#pragma once

#include <cstdint>

#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"
#include "ui/print/print_job.hpp"

// The print job's progress as its thread reports it to the interface.
namespace folionix::ui::print_ui {

// Posts the sheet being sent and the number of sheets on the job's channel and asks for a frame,
// so the progress shows without waiting for input. A channel whose interface end is gone takes
// nothing; the job prints on.
void print_progress(jobs::Sender<PrintJobEvent>& channel, const jobs::RepaintHandle& repaint,
                    std::uint64_t sheet, std::uint64_t sheets);

}  // namespace folionix::ui::print_ui
