#include "ui/panels/bookmark_reading.hpp"

#include <utility>

#include "cos/document.hpp"
#include "jobs/worker.hpp"

namespace folionix::ui::panels {

bool BookmarkReading::start(const cos::Document& document, std::uint64_t revision,
                            std::function<void()> wake) {
    auto [sender, receiver] = jobs::make_channel<BookmarkList>();
    // The fork has caches of its own, so the window's document is neither locked nor filled
    // with the whole outline's items meanwhile.
    auto started = jobs::start_worker(
        "bookmarks", [copy = document.fork().document, sender = std::move(sender),
                      wake = std::move(wake)]() mutable {
            sender.send(read_bookmarks(copy));
            if (wake) wake();
        });
    if (!started) return false;
    receiver_ = std::make_shared<jobs::Receiver<BookmarkList>>(std::move(receiver));
    revision_ = revision;
    return true;
}

std::optional<BookmarkReading::Arrived> BookmarkReading::take() {
    if (!receiver_) return std::nullopt;
    auto read = receiver_->try_recv();
    if (!read) {
        // A worker that ended without a reading (it threw; that is logged): the next frame
        // starts another.
        if (read.error() == jobs::RecvError::Disconnected) receiver_.reset();
        return std::nullopt;
    }
    receiver_.reset();
    return Arrived{revision_, std::move(*read)};
}

}  // namespace folionix::ui::panels
