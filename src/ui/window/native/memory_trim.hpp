#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace folionix::engine {
class Engine;
}  // namespace folionix::engine

namespace folionix::ui {

namespace canvas {
struct TabView;
}  // namespace canvas

struct WindowCommands;

// When the window last handed freed memory back to the system, and whether it owes another go.
struct MemoryTrim {
    std::uint64_t states = 0;  // the open documents and their states, mixed into one number
    double quiet_since = 0.0;  // the last frame that changed them or waited for a page image
    bool due = false;
};

// How long no page may be in the drawing before the freed memory is handed back.
constexpr double kMemoryTrimQuietSeconds = 0.3;

// Opening, closing or editing a document frees tens of megabytes spread over the heaps of the
// open worker, the render workers and this thread (a parse's scratch, the first pages, a replaced
// renderer); glibc keeps them all until asked. Asks once per such change, when the views have
// been still for a moment, so the window does not stay at the size of its busiest moment.
// `views` are the document tabs' page views by document id.
void trim_memory_when_settled(
    MemoryTrim& trim, const engine::Engine& engine,
    const std::map<std::uint64_t, std::unique_ptr<canvas::TabView>>& views, double now,
    WindowCommands& commands);

}  // namespace folionix::ui
