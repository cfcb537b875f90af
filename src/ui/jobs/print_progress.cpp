/*
 * Queues the sheet count before requesting a repaint, so the frame that follows can already show
 * it.
 */
#include "ui/jobs/print_progress.hpp"

namespace folionix::ui::print_ui {

void print_progress(jobs::Sender<PrintJobEvent>& channel, const jobs::RepaintHandle& repaint,
                    std::uint64_t sheet, std::uint64_t sheets) {
    channel.send(PrintJobEvent::progress(sheet, sheets));
    jobs::request_repaint(repaint);
}

}  // namespace folionix::ui::print_ui
