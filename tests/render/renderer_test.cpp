// The rendering service with a scripted page interpreter: the wanted-list protocol, the result
// queue, the time limit, crashes, the shared parser and the workers.
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <stdexcept>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "fake_engine.hpp"
#include "render/renderer.hpp"

namespace folionix::render {
namespace {

using namespace std::chrono_literals;
using testing::FakeEngine;
using testing::image_of;

cos::SharedBuffer some_bytes() {
    return cos::make_buffer({1, 2, 3});
}

PageJob image(std::uint64_t page, std::uint64_t tag = 0) {
    return page_image_job(page, 1, tag);
}

PageJob text_job(std::uint64_t page) {
    return page_text_job(page);
}

// Waits until a result comes or the wait runs out.
std::optional<RenderResult> next_result(Renderer& r, std::chrono::milliseconds wait = 5000ms) {
    return r.wait_result(wait);
}

template <typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds wait = 5000ms) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return pred();
}

TEST(Renderer, ResultsComeInTheOrderOfTheWantedList) {
    auto engine = std::make_shared<FakeEngine>();
    // The third job finishes first, then the first, then the second.
    std::atomic<int> done{0};
    engine->runner = [&](const PageJob& job, const InterpreterSettings&) {
        std::this_thread::sleep_for(job.page == 2 ? 0ms : job.page == 0 ? 30ms : 60ms);
        ++done;
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 3, {}, false);
    r.sync_requests({image(0), image(1), image(2), image(0)});  // the repeat keeps rank 0
    ASSERT_TRUE(eventually([&] { return done == 3; }));
    std::this_thread::sleep_for(20ms);  // let the last worker store its result
    for (std::uint64_t page : {0, 1, 2}) {
        auto result = r.request();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->job.page, page);
    }
    EXPECT_FALSE(r.request().has_value());
    EXPECT_EQ(engine->parses, 1);  // three workers, one shared parse
}

TEST(Renderer, AnEmptyListCancelsRunningJobsAndDropsTheirResults) {
    auto engine = std::make_shared<FakeEngine>();
    std::atomic<bool> running{false};
    engine->runner = [&](const PageJob& job, const InterpreterSettings& s) {
        running = true;
        while (!s.cancelled()) std::this_thread::sleep_for(1ms);
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false);
    r.sync_requests({image(0)});
    ASSERT_TRUE(eventually([&] { return running.load(); }));
    r.sync_requests({});
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(r.request().has_value());
}

TEST(Renderer, AnUnparsableDocumentFailsEveryJobAfterOneParse) {
    auto engine = std::make_shared<FakeEngine>();
    engine->parse_fails = true;
    engine->parse_delay = 60ms;  // the other workers wait for the one that parses
    Renderer r(engine, some_bytes(), 3, {}, false);
    r.sync_requests({image(0), image(1), text_job(2)});
    for (int i = 0; i < 3; ++i) {
        auto result = next_result(r);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->error, "the document could not be parsed");
    }
    EXPECT_EQ(engine->parses, 1);
}

TEST(Renderer, ACrashSkipsThatPageAndKindAndRetiresTheSharedParse) {
    auto engine = std::make_shared<FakeEngine>();
    engine->runner = [](const PageJob& job, const InterpreterSettings&) -> PageOutput {
        if (job.page == 4 && !job.text) throw std::runtime_error("boom");
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false);
    r.sync_requests({image(4)});
    auto crashed = next_result(r);
    ASSERT_TRUE(crashed.has_value());
    EXPECT_EQ(crashed->error, "renderer crashed on page 5: boom");

    r.sync_requests({image(4, 1), text_job(4), image(5)});
    std::map<std::pair<bool, int>, std::optional<std::string>> got;
    for (int i = 0; i < 3; ++i) {
        auto result = next_result(r);
        ASSERT_TRUE(result.has_value());
        got[std::pair(result->job.text, static_cast<int>(result->job.page))] = result->error;
    }
    EXPECT_EQ(got[std::pair(false, 4)],
              "page 5 was skipped earlier because rendering failed or took too long");
    EXPECT_EQ(got[std::pair(true, 4)], std::nullopt);  // the text job of the page is not marked
    EXPECT_EQ(got[std::pair(false, 5)], std::nullopt);
    EXPECT_EQ(engine->parses, 2);  // the worker moved to a private parse
}

// A job that fails after it was let go may have failed by its cancel: it is not marked skipped,
// and is drawn when it is asked for again.
TEST(Renderer, ACrashOfAJobLetGoDoesNotSkipItsPage) {
    auto engine = std::make_shared<FakeEngine>();
    std::atomic<int> runs{0};
    std::atomic<bool> thrown{false};
    engine->runner = [&](const PageJob& job, const InterpreterSettings& settings) -> PageOutput {
        if (++runs == 1) {
            while (!settings.cancelled()) std::this_thread::sleep_for(1ms);
            thrown = true;
            throw std::runtime_error("stopped half-way");
        }
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false);
    r.sync_requests({text_job(3)});
    ASSERT_TRUE(eventually([&] { return runs == 1; }));
    r.sync_requests({});
    ASSERT_TRUE(eventually([&] { return thrown.load(); }));
    std::this_thread::sleep_for(20ms);  // the let-go job's result is stored and dropped
    r.sync_requests({text_job(3)});
    const auto again = next_result(r);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->error, std::nullopt);
}

// A page past the limit is given up at the limit, not tried again for another full limit on
// another reading; once every running worker was abandoned and still hangs well after its
// cancel, queued jobs get the final word.
TEST(Renderer, TimeLimitSkipsThePageAtTheLimitThenGivesUp) {
    auto engine = std::make_shared<FakeEngine>();
    auto readings_of_page_2 = std::make_shared<std::atomic<int>>(0);
    engine->runner = [readings_of_page_2](const PageJob& job, const InterpreterSettings&) {
        if (job.page == 2) ++*readings_of_page_2;
        // Deaf to its cancel for longer than a cancelled job counts as hung after.
        if (job.page == 2 || job.page == 3) testing::work_for(3000ms);
        return image_of(job);
    };
    // Well inside the half second after which a page waiting behind slow ones gets a worker
    // of its own, so that the processor time of a worker sharing the machine reaches it first.
    constexpr auto limit = 100ms;
    Renderer r(engine, some_bytes(), 1, {}, false, RendererOptions{.time_limit = limit});
    const auto asked = std::chrono::steady_clock::now();
    r.sync_requests({image(2), image(3), image(4)});

    std::optional<RenderResult> overrun;
    ASSERT_TRUE(eventually([&] {
        auto result = r.request();
        if (result && result->job.page == 2) overrun = result;
        return overrun.has_value();
    }));
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_GE(waited, limit);
    // Given up at the limit, not read a second time for another limit (counted rather than
    // timed: a loaded machine stretches the wait, not the readings).
    EXPECT_EQ(readings_of_page_2->load(), 1);
    EXPECT_EQ(overrun->error,
              "page 3 took longer than 1 s and was skipped; the page may be damaged or extremely "
              "complex");
    EXPECT_EQ(overrun->elapsed_ms, 0u);
    EXPECT_EQ(r.timed_out(), 1u);
    EXPECT_EQ(r.respawns_left(), 0u);
    EXPECT_EQ(r.threads_started(), 2u);

    // The replacement meets the next slow page and is abandoned too: nothing renders any more.
    std::optional<RenderResult> exhausted;
    ASSERT_TRUE(eventually([&] {
        auto result = r.request();
        if (result && result->job.page == 4) exhausted = result;
        return exhausted.has_value();
    }));
    EXPECT_EQ(r.timed_out(), 2u);
    EXPECT_EQ(exhausted->error,
              "all render workers exceeded their time limits; close and reopen the document to "
              "try again");
    std::lock_guard lock(engine->names_mutex);
    EXPECT_TRUE(engine->worker_names.contains("folionix-render-1"));
}

// The limit counts the work a job does, not the time it spends waiting: jobs held up past the
// limit without working (behind another job's reading of the document, or for a processor on a
// busy machine) are drawn, and a text job waiting so is not skipped either, while the wait stays
// under the ceiling on the wall.
TEST(Renderer, JobsHeldWithoutWorkingPastTheLimitAreNotSkipped) {
    auto engine = std::make_shared<FakeEngine>();
    std::atomic<bool> release{false};
    std::atomic<int> waiting{0};
    engine->runner = [&](const PageJob& job, const InterpreterSettings&) {
        ++waiting;
        while (!release) std::this_thread::sleep_for(1ms);
        return image_of(job);
    };
    constexpr auto limit = 100ms;
    Renderer r(engine, some_bytes(), 2, {}, false, RendererOptions{.time_limit = limit});
    r.sync_requests({image(0), text_job(0)});
    ASSERT_TRUE(eventually([&] { return waiting == 2; }));
    // Held for three limits while the interface keeps asking, as the window does every frame.
    ASSERT_GT(wall_ceiling(limit), 4 * limit);
    const auto until = std::chrono::steady_clock::now() + 3 * limit;
    while (std::chrono::steady_clock::now() < until) {
        const std::optional<RenderResult> early = r.request();
        ASSERT_FALSE(early.has_value()) << early->error.value_or("an image");
        std::this_thread::sleep_for(1ms);
    }
    release = true;
    std::map<bool, std::optional<std::string>> got;  // by whether the job is the text's
    ASSERT_TRUE(eventually([&] {
        if (auto result = r.request()) got[result->job.text] = result->error;
        return got.size() == 2;
    }));
    EXPECT_EQ(got[false], std::nullopt);
    EXPECT_EQ(got[true], std::nullopt);
    EXPECT_EQ(r.timed_out(), 0u);
}

// A job blocked without using the processor (a lock never let go, a read that never returns)
// is given up at the ceiling on the wall, so it can't hold its worker for ever; the pages after
// it are drawn by the replacement.
TEST(Renderer, AJobBlockedPastTheWallCeilingIsGivenUp) {
    auto engine = std::make_shared<FakeEngine>();
    std::promise<void> release;
    engine->runner = [held = release.get_future().share()](const PageJob& job,
                                                             const InterpreterSettings&) {
        // Asleep and deaf to its cancel, like a read blocked in the system.
        if (job.page == 0) held.wait();
        return image_of(job);
    };
    constexpr auto limit = 40ms;
    Renderer r(engine, some_bytes(), 1, {}, false, RendererOptions{.time_limit = limit});
    const auto asked = std::chrono::steady_clock::now();
    r.sync_requests({image(0), image(1)});
    std::map<std::uint64_t, std::optional<std::string>> got;  // by page
    ASSERT_TRUE(eventually([&] {
        if (auto result = r.request()) got[result->job.page] = result->error;
        return got.size() == 2;
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - asked, wall_ceiling(limit));
    EXPECT_EQ(got[0], "page 1 took longer than 1 s and was skipped; the page may be damaged or "
                      "extremely complex");
    EXPECT_EQ(got[1], std::nullopt);
    EXPECT_EQ(r.timed_out(), 1u);
    release.set_value();
}

// Slow pages whose work stops when cancelled give their worker back at the limit: the pages after
// them are drawn however many slow ones came first, on one worker and its single respawn.
TEST(Renderer, PagesAfterSlowOnesAreDrawnOnceTheSlowOnesAreSkipped) {
    auto engine = std::make_shared<FakeEngine>();
    engine->runner = [](const PageJob& job, const InterpreterSettings& settings) {
        if (job.page < 3) testing::work_for(600s, &settings);
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false, RendererOptions{.time_limit = 200ms});
    r.sync_requests({image(0), image(1), image(2), image(3)});
    std::map<std::uint64_t, std::optional<std::string>> got;
    ASSERT_TRUE(eventually([&] {
        if (auto result = r.request()) got[result->job.page] = result->error;
        return got.size() == 4;
    }));
    for (std::uint64_t page = 0; page < 3; ++page) {
        ASSERT_TRUE(got[page].has_value()) << page;
        EXPECT_TRUE(got[page]->find("was skipped") != std::string::npos) << *got[page];
    }
    EXPECT_EQ(got[3], std::nullopt);
    EXPECT_EQ(r.timed_out(), 3u);
}

// Slow pages that are still running, well inside the time limit, do not keep the page queued
// behind them from being drawn, even when they are many more than the workers; the worker
// started for it ends once nothing waits.
TEST(Renderer, APagePlainBehindSlowOnesIsDrawnWhileTheyStillRun) {
    struct Case {
        std::uint32_t workers;
        std::uint64_t slow_pages;
    };
    // Small page budgets, so that the machine's memory does not lower the thread bound.
    RenderSettings settings;
    settings.page_memory_limit = 64ull << 20;
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{2, 9}}) {
        SCOPED_TRACE(::testing::Message() << c.workers << " workers, " << c.slow_pages << " slow");
        auto engine = std::make_shared<FakeEngine>();
        std::atomic<std::uint64_t> slow_running{0};
        engine->runner = [&](const PageJob& job, const InterpreterSettings& settings) {
            if (job.page < c.slow_pages) {
                ++slow_running;
                while (!settings.cancelled()) std::this_thread::sleep_for(1ms);
                --slow_running;
            }
            return image_of(job);
        };
        {
            Renderer r(engine, some_bytes(), c.workers, settings, false,
                       RendererOptions{.time_limit = 600s});
            std::vector<PageJob> wanted;
            for (std::uint64_t page = 0; page <= c.slow_pages; ++page) wanted.push_back(image(page));
            r.sync_requests(wanted);
            std::optional<RenderResult> plain;
            ASSERT_TRUE(eventually([&] {
                if (auto result = r.request()) plain = std::move(result);
                return plain.has_value();
            }, 20s));
            EXPECT_EQ(plain->job.page, c.slow_pages);
            EXPECT_EQ(plain->error, std::nullopt);
            EXPECT_EQ(slow_running.load(), c.slow_pages);
            EXPECT_EQ(r.timed_out(), 0u);
            EXPECT_TRUE(eventually([&] { return r.live_workers() == c.slow_pages; }))
                << r.live_workers() << " workers still run of " << r.threads_started();
        }
        ASSERT_TRUE(eventually([&] { return slow_running == 0; }));
    }
}

// A worker started for a page behind a slow one takes the place of the one that ended before:
// however many come and go, the renderer keeps records for the threads that run at once only.
TEST(Renderer, EndedExtraWorkersGiveTheirPlaceToTheNext) {
    auto engine = std::make_shared<FakeEngine>();
    engine->runner = [](const PageJob& job, const InterpreterSettings& settings) {
        while (job.page == 0 && !settings.cancelled()) std::this_thread::sleep_for(1ms);
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false, RendererOptions{.time_limit = 600s});
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        r.sync_requests({image(0), image(1)});
        std::optional<RenderResult> plain;
        ASSERT_TRUE(eventually([&] {
            if (auto result = r.request()) plain = std::move(result);
            return plain.has_value();
        }));
        EXPECT_EQ(plain->job.page, 1u);
        r.sync_requests({});  // the slow page is let go, and its worker is free again
        ASSERT_TRUE(eventually([&] { return r.live_workers() == 1; }));
    }
    EXPECT_EQ(r.threads_started(), 6u);
    std::lock_guard lock(engine->names_mutex);
    EXPECT_EQ(engine->worker_names,
              (std::set<std::string>{"folionix-render-0", "folionix-render-1"}));
}

// A page skipped before is answered as skipped when it is asked for again, by the worker that
// takes its job, and is not drawn again.
TEST(Renderer, ASkippedPageAskedAgainIsAnsweredAsSkippedWithoutBeingDrawn) {
    auto engine = std::make_shared<FakeEngine>();
    engine->runner = [](const PageJob& job, const InterpreterSettings& settings) {
        if (job.page == 0) testing::work_for(600s, &settings);
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false, RendererOptions{.time_limit = 200ms});
    r.sync_requests({image(0)});
    std::optional<RenderResult> skipped;
    ASSERT_TRUE(eventually([&] {
        if (auto result = r.request()) skipped = std::move(result);
        return skipped.has_value();
    }));
    ASSERT_TRUE(skipped->error.has_value());
    const int runs = engine->jobs_run;
    r.sync_requests({image(0), image(1)});
    std::map<std::uint64_t, std::optional<std::string>> got;
    ASSERT_TRUE(eventually([&] {
        if (auto result = r.request()) got[result->job.page] = result->error;
        return got.size() == 2;
    }));
    EXPECT_EQ(got[0], "page 1 was skipped earlier because rendering failed or took too long");
    EXPECT_EQ(got[1], std::nullopt);
    EXPECT_EQ(engine->jobs_run, runs + 1);  // page 2 only
}

// A page whose result came back unusable goes back to the queue behind the pages wanted more,
// not ahead of the page the view now shows.
TEST(Renderer, AJobPutBackWaitsBehindPagesWantedMore) {
    auto engine = std::make_shared<FakeEngine>();
    std::atomic<bool> release{false};
    std::mutex order_mutex;
    std::vector<std::uint64_t> order;
    engine->runner = [&](const PageJob& job, const InterpreterSettings&) {
        {
            std::lock_guard lock(order_mutex);
            order.push_back(job.page);
        }
        while (job.page == 0 && !release) std::this_thread::sleep_for(1ms);
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false, RendererOptions{.time_limit = 600s});
    r.sync_requests({image(0)});
    ASSERT_TRUE(eventually([&] { return engine->jobs_run == 1; }));
    r.sync_requests({});  // let go: the picture being drawn will not be used
    r.sync_requests({image(1), image(0)});
    release = true;
    std::set<std::uint64_t> got;
    ASSERT_TRUE(eventually([&] {
        if (auto result = r.request()) got.insert(result->job.page);
        return got.size() == 2;
    }));
    std::lock_guard lock(order_mutex);
    EXPECT_EQ(order, (std::vector<std::uint64_t>{0, 1, 0}));
}

TEST(Renderer, AThrownStringIsTheCrashMessage) {
    auto engine = std::make_shared<FakeEngine>();
    engine->runner = [](const PageJob& job, const InterpreterSettings&) -> PageOutput {
        if (job.page == 0) throw "unusual payload";
        if (job.page == 1) throw 42;
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false);
    r.sync_requests({image(0), image(1)});
    std::map<std::uint64_t, std::optional<std::string>> got;
    for (int i = 0; i < 2; ++i) {
        auto result = next_result(r);
        ASSERT_TRUE(result.has_value());
        got[result->job.page] = result->error;
    }
    EXPECT_EQ(got[0], "renderer crashed on page 1: unusual payload");
    EXPECT_EQ(got[1], "renderer crashed on page 2: unknown panic");
}

// A waiting caller gets each result once its worker stores it, in the wanted order when both
// are there; with nothing left to come, the wait ends empty.
TEST(Renderer, AWaitEndsWithEachResultAsItIsStored) {
    auto engine = std::make_shared<FakeEngine>();
    std::atomic<bool> release{false};
    engine->runner = [&](const PageJob& job, const InterpreterSettings&) {
        while (job.page == 1 && !release) std::this_thread::sleep_for(1ms);
        return image_of(job);
    };
    Renderer r(engine, some_bytes(), 1, {}, false);
    r.sync_requests({image(0), image(1)});
    auto first = r.wait_result(5s);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->job.page, 0u);
    EXPECT_FALSE(r.wait_result(30ms).has_value()) << "page 2 is still being drawn";
    release = true;
    auto second = r.wait_result(5s);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->job.page, 1u);
    EXPECT_FALSE(r.wait_result(20ms).has_value());
}

TEST(Renderer, InlineModeAnswersOneJobPerCallOnTheCallingThread) {
    auto engine = std::make_shared<FakeEngine>();
    Renderer r(engine, some_bytes(), 4, {}, true);
    EXPECT_TRUE(r.is_inline());
    EXPECT_EQ(r.live_workers(), 0u);
    EXPECT_EQ(engine->parses, 1);  // parsed at creation
    r.sync_requests({image(0), image(1)});
    auto first = r.request();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->job.page, 0u);
    EXPECT_EQ(engine->jobs_run, 1);
    EXPECT_EQ(r.wait_result(5s)->job.page, 1u);
    EXPECT_FALSE(r.request().has_value());
    EXPECT_FALSE(r.wait_result(5s).has_value()) << "nothing queued: no wait";
}

TEST(Renderer, TheThreadBoundFitsHalfTheMemoryInPageBudgetsWithinTwiceTheWorkersAndSixteen) {
    constexpr std::uint64_t gib = 1ull << 30;
    struct Case {
        std::uint32_t workers;
        std::uint64_t page_budget;
        std::uint64_t memory;
        std::size_t bound;
    };
    for (const Case c : {Case{2, gib, 24 * gib, 12}, Case{7, gib, 24 * gib, 14},
                         Case{2, gib, 4 * gib, 4}, Case{1, 64ull << 20, 8 * gib, 16},
                         Case{3, gib, 0, 6}, Case{2, 0, 8 * gib, 16}}) {
        EXPECT_EQ(renderer_thread_bound(c.workers, c.page_budget, c.memory), c.bound)
            << c.workers << " workers, budget " << c.page_budget << ", memory " << c.memory;
    }
}

TEST(Renderer, WorkerCountsAndRetirement) {
    auto engine = std::make_shared<FakeEngine>();
    Renderer one(engine, some_bytes(), 0, {}, false);  // 0 without inline still starts one
    EXPECT_FALSE(one.is_inline());
    EXPECT_EQ(one.threads_started(), 1u);

    std::vector<WorkerHandle> handles = Renderer::retire(std::move(one));
    EXPECT_EQ(handles.size(), 1u);
    EXPECT_TRUE(eventually([&] { return reap_workers(handles) == 0; }));
    EXPECT_TRUE(handles.empty());

    EXPECT_EQ(document_worker_count(0), 3u);
    EXPECT_EQ(document_worker_count(1), 1u);
    EXPECT_EQ(document_worker_count(2), 1u);
    EXPECT_EQ(document_worker_count(4), 3u);
    EXPECT_EQ(document_worker_count(64), 7u);
}

TEST(Renderer, DroppingWhileAJobRunsDoesNotWait) {
    auto engine = std::make_shared<FakeEngine>();
    std::atomic<bool> running{false};
    engine->runner = [&](const PageJob& job, const InterpreterSettings&) {
        running = true;
        std::this_thread::sleep_for(300ms);
        return image_of(job);
    };
    std::vector<WorkerHandle> handles;
    {
        Renderer r(engine, some_bytes(), 1, {}, false);
        r.sync_requests({image(0)});
        ASSERT_TRUE(eventually([&] { return running.load(); }));
        const auto before = std::chrono::steady_clock::now();
        handles = Renderer::retire(std::move(r));
        EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
    }
    EXPECT_EQ(reap_workers(handles), 1u);  // still inside the slow job
    EXPECT_TRUE(eventually([&] { return reap_workers(handles) == 0; }));
}

RenderResult result_of_size(std::uint64_t page, std::size_t pixels) {
    RenderResult r;
    r.job = image(page);
    r.pixels.assign(pixels, 0);
    return r;
}

// Fails the first parse (as an early parse without a password fails on an encrypted file),
// then parses like the fake it is.
struct FirstParseFailsEngine : FakeEngine {
    std::shared_ptr<ParsedDocument> parse(const cos::SharedBuffer& bytes,
                                          const std::string& password) override {
        if (++attempts == 1) {
            ++parses;
            return nullptr;
        }
        return FakeEngine::parse(bytes, password);
    }
    std::atomic<int> attempts{0};
};

TEST(Renderer, AnEarlyParseOfTheSameBytesIsTheOnlyParse) {
    auto engine = std::make_shared<FakeEngine>();
    engine->parse_delay = 30ms;
    const cos::SharedBuffer bytes = some_bytes();
    auto early = EarlyParse::start(engine, bytes);
    Renderer r(engine, bytes, 3, {}, false);
    ASSERT_TRUE(r.take_early_parse(early));
    early.reset();  // the renderer alone keeps it now
    r.sync_requests({image(0), image(1), text_job(2)});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(next_result(r).has_value());
    EXPECT_EQ(engine->parses.load(), 1);
}

TEST(Renderer, AnEarlyParseThatFailsOrDoesNotFitLeavesTheRendererToParse) {
    {  // failed (an encrypted file parsed without its password): parsed again, pages drawn
        auto engine = std::make_shared<FirstParseFailsEngine>();
        const cos::SharedBuffer bytes = some_bytes();
        Renderer r(engine, bytes, 2, {}, false);
        ASSERT_TRUE(r.take_early_parse(EarlyParse::start(engine, bytes)));
        r.sync_requests({image(4)});
        auto result = next_result(r);
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->error.has_value()) << *result->error;
        EXPECT_EQ(engine->parses.load(), 2);
    }
    struct Case {
        const char* what;
        bool same_bytes;
        const char* password;
    };
    const Case refused[] = {{"equal but other bytes", false, nullptr},
                            {"a renderer that needs a password", true, "secret"}};
    for (const Case& c : refused) {
        auto engine = std::make_shared<FakeEngine>();
        const cos::SharedBuffer bytes = some_bytes();
        auto early = EarlyParse::start(engine, c.same_bytes ? bytes : some_bytes());
        RenderSettings settings;
        if (c.password) settings.password = std::make_shared<const std::string>(c.password);
        Renderer r(engine, bytes, 1, settings, false);
        EXPECT_FALSE(r.take_early_parse(early)) << c.what;
        r.sync_requests({image(0)});
        ASSERT_TRUE(next_result(r).has_value()) << c.what;
        EXPECT_TRUE(eventually([&] { return engine->parses.load() == 2; })) << c.what;
    }
    {  // too late: the renderer parsed already
        auto engine = std::make_shared<FakeEngine>();
        const cos::SharedBuffer bytes = some_bytes();
        Renderer r(engine, bytes, 1, {}, false);
        r.sync_requests({image(0)});
        ASSERT_TRUE(next_result(r).has_value());
        EXPECT_FALSE(r.take_early_parse(EarlyParse::start(engine, bytes)));
    }
}

TEST(RenderState, QueueIsBoundedByEntriesAndBytes) {
    RenderState st;
    for (std::uint64_t p = 0; p < 40; ++p) {
        st.wanted[image(p)] = p;
        st.jobs.push_back(image(p));
    }
    for (std::uint64_t p = 0; p < 32; ++p) {
        ASSERT_FALSE(st.store_result(result_of_size(p, 1), {}));
    }
    EXPECT_FALSE(st.pop_job().has_value());  // 32 entries: no new job starts

    RenderState big;
    big.wanted[image(0)] = 0;
    big.wanted[image(1)] = 1;
    big.jobs.push_back(image(1));
    // A single result over 32 MiB is accepted into an empty queue, then blocks job starts.
    ASSERT_FALSE(big.store_result(result_of_size(0, 9'000'000), {}));
    EXPECT_EQ(big.results.size(), 1u);
    EXPECT_GT(big.bytes, RenderState::default_byte_budget);
    EXPECT_FALSE(big.pop_job().has_value());
}

TEST(Renderer, TheQueueHoldsWantedJobsNeitherRunningNorCachedLastWantedFirst) {
    RenderState st;
    st.in_progress.insert(image(1));
    const std::unordered_set<PageJob, PageJobHash> cached{image(3)};
    const std::vector<PageJob> wanted{image(0), image(1), image(2), image(3)};
    EXPECT_EQ(Renderer::unserved_requests(wanted, st, cached),
              (std::vector<PageJob>{image(2), image(0)}));
    EXPECT_EQ(Renderer::unserved_requests(wanted, RenderState{}, {}),
              (std::vector<PageJob>{image(3), image(2), image(1), image(0)}));
}

TEST(RenderState, StoringChecksWantedValidityAndShutdown) {
    RenderState st;
    st.wanted[image(0)] = 0;
    st.in_progress.insert(image(1));
    EXPECT_FALSE(st.store_result(result_of_size(1, 1), {}));  // not wanted: dropped
    EXPECT_FALSE(st.in_progress.contains(image(1)));
    EXPECT_TRUE(st.results.empty());

    SharedFlag cleared = make_flag(false);
    EXPECT_FALSE(st.store_result(result_of_size(0, 1), {cleared}));  // invalid: back on the stack
    EXPECT_TRUE(st.results.empty());
    ASSERT_EQ(st.jobs.size(), 1u);
    EXPECT_EQ(st.jobs.back(), image(0));

    st.close();
    EXPECT_TRUE(st.store_result(result_of_size(0, 1), {}));
    EXPECT_FALSE(st.pop_job().has_value());
}

}  // namespace
}  // namespace folionix::render
