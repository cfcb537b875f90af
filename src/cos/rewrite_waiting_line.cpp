#include "cos/rewrite_waiting_line.hpp"

#include <algorithm>

#include "cos/rewrite_walk.hpp"

namespace folionix::cos {

RewriteWaitingLine::~RewriteWaitingLine() {
    if (batch_.valid()) {
        batch_.wait();
    }
}

void RewriteWaitingLine::push(std::uint32_t number, SharedObject loaded) {
    waiting_.push_back({number, std::move(loaded)});
}

RewriteWaitingLine::Taken RewriteWaitingLine::pop() {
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
    Taken taken{std::move(waiting_.front().object), {}, true};
    waiting_.pop_front();
    const std::size_t position = front_++;
    taken_.push_back(taken.object);
    if (placed_next_ < placed_positions_.size() && placed_positions_[placed_next_] == position) {
        const std::size_t begin = placed_next_ == 0 ? 0 : placed_.references_end[placed_next_ - 1];
        taken.references = std::span(placed_.references)
                               .subspan(begin, placed_.references_end[placed_next_] - begin);
        taken.within_depth = placed_.within_depth[placed_next_] != 0;
        ++placed_next_;
    } else {
        collected_.clear();
        taken.within_depth = collect_references_within_depth(*taken.object, collected_);
        taken.references = collected_;
    }
    return taken;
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
                            return read_batch();
                        });
    taken_.clear();
}

RewriteWaitingLine::ReadBatch RewriteWaitingLine::read_batch() const {
    ReadBatch batch;
    batch.objects = load_objects(reading_.document, batch_numbers_);
    batch.references_end.reserve(batch.objects.size());
    batch.within_depth.reserve(batch.objects.size());
    for (SharedObject& object : batch.objects) {
        if (!object) {
            object = share(Object());
        }
        batch.within_depth.push_back(collect_references_within_depth(*object, batch.references));
        batch.references_end.push_back(batch.references.size());
    }
    return batch;
}

void RewriteWaitingLine::settle_batch() {
    if (!batch_.valid()) {
        return;
    }
    // Every object of the batch settled before this one has been taken.
    placed_ = batch_.get();
    placed_positions_ = std::move(batch_positions_);
    batch_positions_.clear();
    placed_next_ = 0;
    for (std::size_t i = 0; i < placed_.objects.size(); ++i) {
        waiting_[placed_positions_[i] - front_].object = std::move(placed_.objects[i]);
    }
}

}  // namespace folionix::cos
