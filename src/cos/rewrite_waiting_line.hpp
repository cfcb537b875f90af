#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <span>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/parallel_reading.hpp"

namespace folionix::cos {

// How many of the objects that wait unloaded are read together: few enough that a batch costs
// some megabytes.
inline constexpr std::size_t kRewriteReadBatch = 4 * kParallelReadMinimum;

// The objects that the rewrite's walk has numbered and not yet taken, first numbered first out.
// Most wait unloaded, or the line alone would hold most of a large document parsed, and are
// read a batch at a time on the walk's thread, through a fork of their own, so the reading
// never locks the caches of the walk's document.
class RewriteWaitingLine {
public:
    explicit RewriteWaitingLine(const Document& document) : document_(document) {}
    RewriteWaitingLine(const RewriteWaitingLine&) = delete;
    RewriteWaitingLine& operator=(const RewriteWaitingLine&) = delete;

    // The next object numbered: `loaded` when it waits loaded, null when it is read at its turn.
    void push(std::uint32_t number, SharedObject loaded);
    bool empty() const { return waiting_.empty(); }
    // An object taken, with the references inside it (see collect_references_within_depth),
    // which stay valid until the next object is taken.
    struct Taken {
        SharedObject object;
        std::span<const ObjectId> references;
        bool within_depth = true;
    };
    // Takes the first object, read as get_object reads it (every failure a Null) when it waited
    // unloaded. The references of an object read in a batch were collected as the batch was read.
    Taken pop();

private:
    struct Waiting {
        std::uint32_t number = 0;
        SharedObject object;
    };
    // What a batch, or a part of one, read: its objects, and the references of each, one object
    // after another.
    struct ReadBatch {
        std::vector<SharedObject> objects;
        std::vector<ObjectId> references;
        std::vector<std::size_t> references_end;
        std::vector<char> within_depth;
    };

    // Starts reading the next objects that wait unloaded and are in no batch yet, if any.
    void start_batch();
    // Waits for the batch being read, if any, and puts its objects in their places.
    void settle_batch();
    // Reads the objects batch_numbers_[begin, end) and collects their references; what memory ran
    // out for reads as Null.
    ReadBatch read_part(std::size_t begin, std::size_t end) const;

    const Document& document_;
    // At hand for objects that could not be read for want of memory.
    const SharedObject null_ = share(Object());
    std::deque<Waiting> waiting_;
    // Positions counted from the first object ever pushed: the front's, and the one after the
    // last object in a batch (those before it that wait unloaded are in the batch being read).
    std::size_t front_ = 0;
    std::size_t scheduled_ = 0;
    std::vector<std::uint32_t> batch_numbers_;
    std::vector<std::size_t> batch_positions_;
    // The batch waiting to be read, as one part read when it is waited for.
    std::vector<std::future<ReadBatch>> batch_parts_;
    std::vector<std::size_t> batch_part_ends_;
    // The batch settled last, whose objects are being taken: the positions it read, ascending,
    // the references it collected and the next of its objects to be taken.
    std::vector<std::size_t> placed_positions_;
    ReadBatch placed_;
    std::size_t placed_next_ = 0;
    // The references of an object that waited loaded, collected as it is taken.
    std::vector<ObjectId> collected_;
    // The objects taken since the last batch settled. The walk is done with each before it
    // takes the next; they are freed when the next batch settles.
    std::vector<SharedObject> taken_;
};

}  // namespace folionix::cos
