#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "jobs/channel.hpp"
#include "ui/panels/bookmark_tree.hpp"

// The bookmarks panel's reading of a long outline, made on a worker so that it never holds the
// window's frame.
namespace folionix::ui::panels {

class BookmarkReading {
  public:
    struct Arrived {
        std::uint64_t revision = 0;  // the document's revision the reading is of
        BookmarkList list;
    };

    // Reads the whole outline of `document`, as it stands at `revision`, from a fork of it on a
    // worker; `wake`, when set, is called from the worker once the reading is there. False when
    // no thread could be had.
    bool start(const cos::Document& document, std::uint64_t revision, std::function<void()> wake);
    bool under_way() const { return receiver_ != nullptr; }
    // The reading once it has arrived, given once; nothing while it is being made. Dropping the
    // reading under way waits for nothing: the worker runs out and what it read is discarded.
    std::optional<Arrived> take();

  private:
    std::shared_ptr<jobs::Receiver<BookmarkList>> receiver_;
    std::uint64_t revision_ = 0;
};

}  // namespace folionix::ui::panels
