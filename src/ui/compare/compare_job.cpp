/*
 * Runs a document comparison on the calling thread and publishes its progress and outcome through
 * a mutex-guarded record. guarded_compare turns exceptions into error results, and run_compare_job
 * stores whichever result comes back before the last wake, so a woken reader finds it there.
 */
#include "ui/compare/compare_job.hpp"

#include <algorithm>
#include <exception>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::compare {

namespace {

engine::Result<engine::DocumentComparison> guarded_compare(
    const engine::CompareSource& older, const engine::CompareSource& newer,
    CompareProgress& progress, std::shared_ptr<render::PageEngine> page_engine,
    const std::function<void()>& wake) {
    // An exception leaving the body of a thread would end the whole program, so both handlers turn
    // it into an error value.
    try {
        return engine::compare_documents(
            older, newer, 72, std::move(page_engine),
            [&progress, &wake](std::uint64_t done, std::uint64_t total) {
                bool go_on = false;
                {
                    // The lock ends with this block, before wake runs, so a wake that takes the
                    // same mutex cannot deadlock. The cancel flag is read under the same lock, and
                    // a false return asks the comparison to stop.
                    std::lock_guard lock(progress.mutex);
                    progress.done = done;
                    progress.total = total;
                    go_on = !progress.cancel;
                }
                if (wake) wake();
                return go_on;
            });
    } catch (const std::exception& failure) {
        return std::unexpected(engine::Error::message(failure.what()));
    } catch (...) {
        return std::unexpected(engine::Error::message("unknown error"));
    }
}

}  // namespace

void run_compare_job(const engine::CompareSource& older, const engine::CompareSource& newer,
                     CompareProgress& progress, std::shared_ptr<render::PageEngine> page_engine,
                     const std::function<void()>& wake) {
    auto result = guarded_compare(older, newer, progress, std::move(page_engine), wake);
    {
        std::lock_guard lock(progress.mutex);
        progress.result = std::move(result);
    }
    if (wake) wake();
}

std::string compare_progress_text(std::uint64_t done, std::uint64_t total) {
    const std::uint64_t all = std::max<std::uint64_t>(total, 1);
    // Counts the page in progress, not those finished: 2 done of 5 reads "page 3 of 5", 5 of 5
    // stays at 5, and 0 of 0 reads "page 1 of 1".
    const std::uint64_t at = std::min(done + 1, all);
    return i18n::fill_placeholders(i18n::tr("Comparing… page {d} of {t}"),
                                   {{"d", std::to_string(at)}, {"t", std::to_string(all)}});
}

}  // namespace folionix::ui::compare
