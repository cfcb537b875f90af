#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "annot/comment_list.hpp"

namespace folionix::ui::canvas {

// Every comment of one revision of a document, read once: on the thread that first needs the
// list and can wait for it, or on a thread of its own for one that cannot (a panel drawn within
// a frame, while a large document's pages are still being read). Safe to share between threads.
class RevisionComments : public std::enable_shared_from_this<RevisionComments> {
  public:
    using List = std::shared_ptr<const std::vector<annot::Comment>>;
    using Read = std::function<std::vector<annot::Comment>()>;

    // `read` lists the revision's comments; `quick` says whether reading them now would take
    // no longer than a frame.
    RevisionComments(Read read, std::function<bool()> quick);

    // The list: waits for a reading under way, else reads it on this thread.
    List wait();
    // The list once read, or read now when that is quick; else null, and the list is read on a
    // thread of its own (one at a time), after which `done` runs on that thread.
    List soon(const std::function<void()>& done);

  private:
    // Reads the list for the asker that set under_way_, and keeps it.
    List read_claimed();
    void finish(List list);

    Read read_;
    std::function<bool()> quick_;
    std::mutex mutex_;
    std::condition_variable finished_;
    List list_;
    bool under_way_ = false;
};

}  // namespace folionix::ui::canvas
