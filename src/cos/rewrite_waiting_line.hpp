#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/parallel_reading.hpp"

namespace folionix::cos {

// How many of the objects that wait unloaded are read together: enough to share among the
// reading threads, few enough that the two held at once (the one being taken and the next)
// cost some megabytes.
inline constexpr std::size_t kRewriteReadBatch = 4 * kParallelReadMinimum;

// The objects that the rewrite's walk has numbered and not yet taken, first numbered first out.
// Most wait unloaded, or the line alone would hold most of a large document parsed, and are
// read a batch at a time on other threads: while the walk takes the objects of one batch, the
// next batch is read, so the walk seldom waits for them.
class RewriteWaitingLine {
public:
    // Reads through a fork of its own: its caches are then none of the walk's, which the walk
    // locks for every object it meets.
    explicit RewriteWaitingLine(const Document& document) : reading_(document.fork()) {}
    // Waits for a batch still being read: it reads the document.
    ~RewriteWaitingLine();
    RewriteWaitingLine(const RewriteWaitingLine&) = delete;
    RewriteWaitingLine& operator=(const RewriteWaitingLine&) = delete;

    // The next object numbered: `loaded` when it waits loaded, null when it is read at its turn.
    void push(std::uint32_t number, SharedObject loaded);
    bool empty() const { return waiting_.empty(); }
    // Takes the first object, read as get_object reads it (every failure a Null) when it waited
    // unloaded.
    SharedObject pop();

private:
    struct Waiting {
        std::uint32_t number = 0;
        SharedObject object;
    };

    // Starts reading the next objects that wait unloaded and are in no batch yet, if any.
    void start_batch();
    // Waits for the batch being read, if any, and puts its objects in their places.
    void settle_batch();

    ForkedDocument reading_;
    std::deque<Waiting> waiting_;
    // Positions counted from the first object ever pushed: the front's, and the one after the
    // last object in a batch (those before it that wait unloaded are in the batch being read).
    std::size_t front_ = 0;
    std::size_t scheduled_ = 0;
    std::vector<std::uint32_t> batch_numbers_;
    std::vector<std::size_t> batch_positions_;
    std::future<std::vector<SharedObject>> batch_;
    // The objects taken since the last batch started. The walk is done with each before it
    // takes the next; they are freed by the next batch, off the walk's thread.
    std::vector<SharedObject> taken_;
};

}  // namespace folionix::cos
