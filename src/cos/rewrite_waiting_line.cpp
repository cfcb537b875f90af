#include "cos/rewrite_waiting_line.hpp"

#include <algorithm>

#include "cos/bulk_reading.hpp"
#include "cos/rewrite_walk.hpp"

namespace folionix::cos {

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
    // Read when the walk waits for it, on the walk's own thread: a save starts no thread of its
    // own and runs wholly on the thread that asked for it.
    batch_part_ends_.push_back(batch_numbers_.size());
    batch_parts_.push_back(std::async(std::launch::deferred, [this, end = batch_numbers_.size()] {
        return read_part(0, end);
    }));
}

RewriteWaitingLine::ReadBatch RewriteWaitingLine::read_part(std::size_t begin,
                                                            std::size_t end) const {
    ReadBatch part;
    try {
        part.objects.reserve(end - begin);
        part.references_end.reserve(end - begin);
        part.within_depth.reserve(end - begin);
        ForkedDocument fork = document_.fork();
        for (std::size_t i = begin; i < end; ++i) {
            const SharedObject& object =
                part.objects.emplace_back(get_object_trimmed(fork, batch_numbers_[i]));
            part.within_depth.push_back(
                collect_references_within_depth(*object, part.references));
            part.references_end.push_back(part.references.size());
        }
    } catch (...) {
        // Memory ran out: the objects not read whole are left for settle_batch to read as Null.
        part.objects.resize(part.references_end.size());
        part.within_depth.resize(part.references_end.size());
    }
    return part;
}

void RewriteWaitingLine::settle_batch() {
    if (batch_parts_.empty()) {
        return;
    }
    // Every object of the batch settled before this one has been taken.
    placed_positions_ = std::move(batch_positions_);
    batch_positions_.clear();
    placed_next_ = 0;
    placed_.references.clear();
    placed_.references_end.clear();
    placed_.within_depth.clear();
    std::size_t placed = 0;
    for (std::size_t k = 0; k < batch_parts_.size(); ++k) {
        ReadBatch part = batch_parts_[k].get();
        const std::size_t base = placed_.references.size();
        placed_.references.insert(placed_.references.end(), part.references.begin(),
                                  part.references.end());
        for (std::size_t i = 0; i < part.objects.size(); ++i) {
            waiting_[placed_positions_[placed++] - front_].object = std::move(part.objects[i]);
            placed_.references_end.push_back(base + part.references_end[i]);
            placed_.within_depth.push_back(part.within_depth[i]);
        }
        // A part that ran out of memory read fewer: the rest read as Null, which fails the save.
        for (; placed < batch_part_ends_[k]; ++placed) {
            waiting_[placed_positions_[placed] - front_].object = null_;
            placed_.references_end.push_back(placed_.references.size());
            placed_.within_depth.push_back(1);
        }
    }
    batch_parts_.clear();
    batch_part_ends_.clear();
    // Freed a batch at a time, once the walk is done with them.
    taken_.clear();
}

}  // namespace folionix::cos
