#include "ui/jobs/print_progress.hpp"

namespace folionix::ui::print_ui {

void print_progress(jobs::Sender<PrintSheetProgress>& channel, const jobs::RepaintHandle& repaint,
                    std::uint64_t done, std::uint64_t total) {
    channel.send({done, total});
    jobs::request_repaint(repaint);
}

}  // namespace folionix::ui::print_ui
