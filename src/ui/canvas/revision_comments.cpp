#include "ui/canvas/revision_comments.hpp"

#include <string>
#include <utility>

#include "jobs/worker.hpp"

namespace folionix::ui::canvas {

RevisionComments::RevisionComments(Read read, std::function<bool()> quick)
    : read_(std::move(read)), quick_(std::move(quick)) {}

void RevisionComments::finish(List list) {
    {
        std::lock_guard lock(mutex_);
        list_ = std::move(list);
        under_way_ = false;
    }
    finished_.notify_all();
}

RevisionComments::List RevisionComments::read_claimed() {
    try {
        List list = std::make_shared<const std::vector<annot::Comment>>(read_());
        finish(list);
        return list;
    } catch (...) {
        // Nothing is kept: whoever asks next reads again instead of waiting for ever.
        finish(nullptr);
        throw;
    }
}

RevisionComments::List RevisionComments::wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return !under_way_; });
    if (list_)
        return list_;
    under_way_ = true;
    lock.unlock();
    return read_claimed();
}

RevisionComments::List RevisionComments::soon(const std::function<void()>& done) {
    {
        std::lock_guard lock(mutex_);
        if (list_ || under_way_)
            return list_;
    }
    if (!quick_ || quick_())
        return wait();
    {
        std::lock_guard lock(mutex_);
        if (list_ || under_way_)
            return list_;
        under_way_ = true;
    }
    auto started =
        jobs::start_worker(std::string("comment-list"), [self = shared_from_this(), done] {
            // Whatever the reading's end, the asker is woken to ask again.
            const struct Wake {
                const std::function<void()>& done;
                ~Wake() {
                    if (done)
                        done();
                }
            } wake{done};
            self->read_claimed();
        });
    if (started)
        return nullptr;
    // No thread to be had: the list is read now, as if waited for.
    {
        std::lock_guard lock(mutex_);
        under_way_ = false;
    }
    return wait();
}

}  // namespace folionix::ui::canvas
