#pragma once

// How much memory a run holds, strings included. The engine's heap limit bounds only its
// collected cells; the characters of a long string, the elements of a big array and the slots
// of large objects are allocated beside the cells and escape it.
#include <cstdint>

struct JSContext;

namespace folionix::js {

// Counting what a run's zone holds means walking all of its cells, so the watch first looks at
// the process's resident size, which costs one small read and is taken at most every couple of
// milliseconds. Only when that has grown by a step since the last count is the zone counted: a
// growth that belongs to other threads (render workers) costs a count, never a false stop.
class MemoryWatch {
public:
    // At the start of each run: the present size becomes the base of the next growth.
    void start();
    // Whether the run's zone holds more than `limit` bytes; called from the interrupt callback,
    // inside the run's realm.
    bool over(JSContext* cx, std::uint64_t limit);

private:
    std::int64_t next_look_ns_ = 0;
    std::uint64_t base_resident_ = 0;
};

}  // namespace folionix::js
