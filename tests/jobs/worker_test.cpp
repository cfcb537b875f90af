// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include "jobs/worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "jobs/busy_guard.hpp"
#include "jobs/channel.hpp"
#include "log/log.hpp"
#include "platform/thread_name.hpp"

namespace folionix::jobs {
namespace {

// Counts repaints and lets a test wait for the first one without sleeping.
class CountingRepaint : public RepaintTarget {
public:
    void request_repaint() override {
        // fetch_add returns the count before the call, so only the first request sees 0. The latch
        // starts at 1 and must not be counted down twice.
        if (count.fetch_add(1) == 0) {
            first.count_down();
        }
    }
    std::atomic<int> count{0};
    std::latch first{1};
};

// Keeps error lines with the name of the thread that wrote them.
class CaptureLogger : public log::Logger {
public:
    bool enabled(log::Level, std::string_view) const override { return true; }
    void log(const log::Record& record) override {
        // Lines arrive from worker threads while a test reads them, so both sides lock, and
        // snapshot hands out a copy.
        std::lock_guard lock(mutex);
        lines.push_back("[" + platform::current_thread_name() + "] " + std::string(record.message));
    }
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Installs the logger on the first call only. It is never deleted, so a thread that logs late in
// the program still finds it.
CaptureLogger& capture() {
    static CaptureLogger* logger = [] {
        auto* l = new CaptureLogger;
        log::set_logger(l);
        log::set_max_level(log::LevelFilter::Trace);
        return l;
    }();
    return *logger;
}

TEST(Worker, RunsOnceOnNamedThreadAndDeliversThroughChannel) {
    auto [tx, rx] = make_channel<std::string>();
    auto repaint = std::make_shared<CountingRepaint>();
    auto started = start_worker("word-count", [tx = std::move(tx), repaint]() mutable {
        tx.send(platform::current_thread_name());
        request_repaint(repaint);
    });
    ASSERT_TRUE(started.has_value());
    // The job sends before it asks for the repaint, so once the latch opens the message is there
    // and a single try_recv is enough.
    repaint->first.wait();
    auto got = rx.try_recv();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, "word-count");
}

TEST(Worker, ThrowingJobIsLoggedAndReleasesItsGuard) {
    CaptureLogger& logger = capture();
    BusyFlag flag = make_busy_flag();
    ASSERT_TRUE(try_mark_busy(flag));
    auto repaint = std::make_shared<CountingRepaint>();
    // The guard lives in the job's closure and is released when the job is destroyed after the
    // throw, which clears the flag and asks for the repaint awaited below.
    auto started = start_worker("file-picker", [guard = BusyGuard(flag, repaint)]() {
        throw std::runtime_error("dialog crashed");
    });
    ASSERT_TRUE(started.has_value());
    repaint->first.wait();  // the guard's release comes after the log line

    EXPECT_FALSE(flag->load());
    bool found = false;
    // The logger is shared by the whole program, so the line is searched for among all others. The
    // name in brackets shows that the worker's own thread wrote it.
    for (const auto& line : logger.snapshot()) {
        found = found || line == "[file-picker] background job failed: dialog crashed";
    }
    EXPECT_TRUE(found);
}

TEST(Worker, FailedThreadCreationDropsTheJobUnrunOnTheCaller) {
    BusyFlag flag = make_busy_flag();
    ASSERT_TRUE(try_mark_busy(flag));
    auto repaint = std::make_shared<CountingRepaint>();
    bool ran = false;
    // No system can reserve a stack this size.
    auto started = start_worker(
        "file-picker", [guard = BusyGuard(flag, repaint), &ran]() { ran = true; },
        std::numeric_limits<std::size_t>::max() / 2);
    ASSERT_FALSE(started.has_value());
    EXPECT_FALSE(started.error().to_string().empty());
    EXPECT_FALSE(ran);
    // Released synchronously: no waiting needed.
    EXPECT_FALSE(flag->load());
    // The guard is moved on its way into the job, yet it must ask for a repaint only once.
    EXPECT_EQ(repaint->count.load(), 1);
}

TEST(Worker, JobWhoseReceiverIsGoneFinishesQuietly) {
    auto [tx, rx] = make_channel<int>();
    { auto gone = std::move(rx); }
    auto repaint = std::make_shared<CountingRepaint>();
    // Starts as true, so the final check can pass only if send really returned false.
    std::atomic<bool> accepted{true};
    auto started = start_worker(std::nullopt, [tx = std::move(tx), repaint, &accepted]() mutable {
        accepted = tx.send(7);
        request_repaint(repaint);
    });
    ASSERT_TRUE(started.has_value());
    repaint->first.wait();
    EXPECT_FALSE(accepted.load());
}

}  // namespace
}  // namespace folionix::jobs
