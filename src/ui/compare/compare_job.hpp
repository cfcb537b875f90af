#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/output/compare_documents.hpp"
#include "render/page_engine.hpp"

// Comparing in the background: the record the worker shares with the window, the worker's body
// and the text of its progress.
namespace folionix::ui::compare {

inline constexpr const char* kCompareThreadName = "folionix-compare";

// Every field behind the mutex, held only to copy counts or move the result.
struct CompareProgress {
    std::mutex mutex;
    std::uint64_t done = 0;  // pages compared
    std::uint64_t total = 0;
    bool cancel = false;  // asked to stop before the next page
    // Set once, when the comparison ended: what it found, or why it found nothing.
    std::optional<engine::Result<engine::DocumentComparison>> result;
};

// The comparison the window follows: its record and what the result is shown for.
struct CompareJob {
    std::shared_ptr<CompareProgress> progress;
    std::uint64_t old_document = 0;
    std::uint64_t new_document = 0;
    float window_width = 0;
};

// Compares the two documents at one pixel a point, counting pages into `progress`, and stores the
// result last: stopped when asked (cancelled), a failure inside it as an error with its message.
// Runs on the calling thread; `wake` (may be empty) is called after each page and at the end.
void run_compare_job(const engine::CompareSource& older, const engine::CompareSource& newer,
                     CompareProgress& progress, std::shared_ptr<render::PageEngine> page_engine,
                     const std::function<void()>& wake);

// The progress card's title: "Comparing… page {d} of {t}", the page being compared.
std::string compare_progress_text(std::uint64_t done, std::uint64_t total);

}  // namespace folionix::ui::compare
