#include "cos/rewrite_waiting_line.hpp"

#include <algorithm>

namespace folionix::cos {

RewriteWaitingLine::~RewriteWaitingLine() {
    if (batch_.valid()) {
        batch_.wait();
    }
}

void RewriteWaitingLine::push(std::uint32_t number, SharedObject loaded) {
    waiting_.push_back({number, std::move(loaded)});
}

SharedObject RewriteWaitingLine::pop() {
    if (!waiting_.front().object) {
        settle_batch();
        if (!waiting_.front().object) {
            // No batch holds it: the first, or the line had not yet grown this far when the
            // last batch started.
            start_batch();
            settle_batch();
        }
        start_batch();
    }
    SharedObject object = std::move(waiting_.front().object);
    waiting_.pop_front();
    ++front_;
    taken_.push_back(object);
    return object;
}

void RewriteWaitingLine::start_batch() {
    batch_numbers_.clear();
    batch_positions_.clear();
    std::size_t position = std::max(scheduled_, front_);
    const std::size_t end = front_ + waiting_.size();
    for (; position < end && batch_numbers_.size() < kRewriteReadBatch; ++position) {
        const Waiting& waiting = waiting_[position - front_];
        if (!waiting.object) {
            batch_numbers_.push_back(waiting.number);
            batch_positions_.push_back(position);
        }
    }
    scheduled_ = position;
    if (batch_numbers_.empty()) {
        return;
    }
    // On a thread of its own when one can be started, else read when waited for. The numbers
    // stay in the line, untouched until the batch is settled: a task that failed to start a
    // thread would have lost them with itself. The objects taken since the last batch are freed
    // there first, while no other thread reads: most were made by the last batch's threads, and
    // freeing them while those make the next would have both sides wait for the allocator.
    batch_ = std::async(std::launch::async | std::launch::deferred,
                        [this, spent = std::move(taken_)]() mutable {
                            spent.clear();
                            return load_objects(reading_.document, batch_numbers_);
                        });
    taken_.clear();
}

void RewriteWaitingLine::settle_batch() {
    if (!batch_.valid()) {
        return;
    }
    std::vector<SharedObject> objects = batch_.get();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SharedObject& slot = waiting_[batch_positions_[i] - front_].object;
        slot = objects[i] ? std::move(objects[i]) : share(Object());
    }
}

}  // namespace folionix::cos
