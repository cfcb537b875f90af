#include "ui/window/native/memory_trim.hpp"

#include <chrono>

#include "base/free_memory.hpp"
#include "engine/session/engine.hpp"
#include "log/log.hpp"
#include "platform/mapped_file.hpp"
#include "render/opaque_pixels.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

namespace {

std::uint64_t mix_document_state(std::uint64_t into, std::uint64_t id, std::uint64_t state) {
    // Only has to change when one of its inputs does; collisions cost one skipped trim.
    into = (into ^ id) * 0x9E3779B97F4A7C15ull;
    return (into ^ state) * 0xBF58476D1CE4E5B9ull;
}

}  // namespace

void trim_memory_when_settled(
    MemoryTrim& trim, const engine::Engine& engine,
    const std::map<std::uint64_t, std::unique_ptr<canvas::TabView>>& views, double now,
    WindowCommands& commands) {
    std::uint64_t states = 0;
    bool drawing = false;
    for (const auto& [id, view] : views) {
        const engine::OpenDocument* doc = engine.find(id);
        states = mix_document_state(states, id, doc != nullptr ? doc->state : 0);
        // A large document's report is read on a thread after its first pages are shown: its
        // start and its end count as changes, so what its reading freed is handed back too.
        if (doc != nullptr && doc->report_under_way())
            states = mix_document_state(states, id, ~doc->state);
        // A large document's drawn bytes, still being made, free their reading when done.
        drawing = drawing || !view->tab.sent_requests.empty() ||
                  (view->renderer && !view->rendered_final);
    }
    if (states != trim.states) {
        trim.states = states;
        trim.due = true;
        trim.quiet_since = now;
    }
    if (!trim.due)
        return;
    if (drawing) {
        // The frames that take the pages in come anyway; a view stuck waiting must not keep
        // waking an idle window.
        trim.quiet_since = now;
        return;
    }
    const double waited = now - trim.quiet_since;
    if (waited < kMemoryTrimQuietSeconds) {
        commands.request_repaint_after(kMemoryTrimQuietSeconds - waited);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // The page images kept for the next pages to be drawn into: the views are drawn, and the next
    // burst of drawing (a scroll, a zoom) maps fresh ones at the cost of a few page faults.
    const std::size_t image_bytes = render::release_kept_pixels();
    base::give_back_free_memory();
    // The open, the page list and the report read the whole file; what is drawn next maps back
    // the little it reads from the file cache.
    const std::size_t file_bytes = platform::release_mapped_pages();
    log::debug("folionix::memory",
               "freed memory handed back in {:.1f} ms ({:.1f} MiB of kept page images, {:.1f} MiB "
               "of mapped files)",
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count(),
               static_cast<double>(image_bytes) / (1 << 20),
               static_cast<double>(file_bytes) / (1 << 20));
    trim.due = false;
}

}  // namespace folionix::ui
