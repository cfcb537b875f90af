// One parsed document used by several jobs at once: each interprets with a reading of its own,
// and what they draw is what one job alone draws.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "corpus.hpp"
#include "render/mupdf/mupdf_document.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace std::chrono_literals;
using namespace testing;

const std::string book = "big/geotopo-117-pages.pdf";

std::string all_text(const PageText& text) {
    return text.text_range(0, text.chars.size());
}

PageOutput draw(ParsedDocument& document, std::size_t page, std::size_t backlog = 0) {
    InterpreterSettings settings = interpreter_settings(nullptr, false);
    settings.backlog = backlog;
    return mupdf::mupdf_engine()->run_page_job(document, settings, false, std::nullopt,
                                               page_image_job(page, 0.5f));
}

TEST(SharedDocument, AJobWhileTheOnlyReadingIsBusyOpensAnotherAndDrawsTheSame) {
    FOLIONIX_REQUIRE_CORPUS();
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one reading on one core";
    auto opened = mupdf::open_document(read_bytes(corpus_dir + book), "");
    ASSERT_TRUE(opened);
    mupdf::MupdfDocument& document = **opened;
    const PageOutput alone = draw(document, 3);
    ASSERT_FALSE(alone.error);
    ASSERT_EQ(document.readings(), 1u);

    PageOutput beside;
    {
        const mupdf::MupdfDocument::Lease held = document.lease();
        // Waiting for the held reading would never end: the job must not wait.
        auto job = std::async(std::launch::async, [&] { return draw(document, 3); });
        ASSERT_EQ(job.wait_for(60s), std::future_status::ready);
        beside = job.get();
    }
    EXPECT_EQ(document.readings(), 2u);
    ASSERT_FALSE(beside.error);
    EXPECT_EQ(beside.width, alone.width);
    EXPECT_EQ(beside.pixels, alone.pixels);
}

// A page that runs to its time limit holds one reading throughout; a job waiting for a reading
// takes whichever frees first, and a job let go while it waits gives its worker back.
TEST(SharedDocument, AWaitingJobTakesTheFirstReadingFreedAndGivesUpWhenLetGo) {
    FOLIONIX_REQUIRE_CORPUS();
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one reading on one core";
    auto opened = mupdf::open_document(read_bytes(corpus_dir + book), "");
    ASSERT_TRUE(opened);
    const mupdf::MupdfDocument& document = **opened;
    std::optional<mupdf::MupdfDocument::Lease> slow(document.lease());
    for (int round = 0; round < 2; ++round) {
        std::optional<mupdf::MupdfDocument::Lease> quick(document.lease());
        ASSERT_EQ(document.readings(), 2u);
        auto waiting = std::async(std::launch::async, [&] {
            const mupdf::MupdfDocument::Lease lease = document.lease(0, false);
            return &lease.reading();
        });
        std::this_thread::sleep_for(50ms);
        const mupdf::MupdfReading* freed = &quick->reading();
        quick.reset();
        const bool served = waiting.wait_for(5s) == std::future_status::ready;
        if (!served) slow.reset();  // lets the waiting job end, so the test does
        ASSERT_TRUE(served) << "round " << round << ": the job waited on the slow page's reading";
        EXPECT_EQ(waiting.get(), freed);
    }

    std::optional<mupdf::MupdfDocument::Lease> quick(document.lease());
    int abort = 0;
    auto let_go = std::async(std::launch::async,
                             [&] { return document.lease_unless(&abort, 0, false).has_value(); });
    std::this_thread::sleep_for(50ms);
    std::atomic_ref<int>(abort).store(1);
    const bool ended = let_go.wait_for(5s) == std::future_status::ready;
    if (!ended) slow.reset();
    ASSERT_TRUE(ended) << "a job let go kept waiting for a reading";
    EXPECT_FALSE(let_go.get());
}

TEST(SharedDocument, FourThreadsOnOneDocumentDrawAndReadWhatOneThreadDoes) {
    FOLIONIX_REQUIRE_CORPUS();
    auto engine = mupdf::mupdf_engine();
    const cos::SharedBuffer bytes = read_bytes(corpus_dir + book);
    auto document = engine->parse(bytes, "");
    ASSERT_TRUE(document);
    constexpr std::size_t pages = 12;
    std::vector<PageOutput> expected;
    std::vector<std::string> expected_text;
    for (std::size_t p = 0; p < pages; ++p) {
        expected.push_back(draw(*document, p));
        auto text = engine->extract_text(*document, p, interpreter_settings(nullptr, false), {});
        ASSERT_TRUE(text);
        expected_text.push_back(all_text(*text));
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < pages; ++i) {
                const std::size_t p = (i + 3 * t) % pages;
                if (draw(*document, p).pixels != expected[p].pixels) ++mismatches;
                auto text = engine->extract_text(*document, p, interpreter_settings(nullptr, false), {});
                if (!text || all_text(*text) != expected_text[p]) ++mismatches;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(SharedDocument, AQueueOpensAnotherReadingOnlyWhenItOutlastsTheParse) {
    using ms = std::chrono::milliseconds;
    struct Case {
        ms held;
        std::size_t backlog;
        std::size_t readings;
        ms parse;
        bool open;
    };
    const Case cases[] = {
        {ms(3), 1'200, 1, ms(40), true},   // a whole document's pages
        {ms(3), 1'200, 3, ms(40), true},   // still worth a fourth reading
        {ms(8), 10, 1, ms(400), false},    // a few thumbnails beside a page of a large file
        {ms(3), 20, 1, ms(40), false},     // a short queue is done before a parse would be
        {ms(3), 0, 1, ms(1), false},       // nothing queued
        {ms(0), 1'200, 1, ms(40), false},  // no job has finished yet: nothing to weigh
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mupdf::queue_pays_for_reading(c.held, c.backlog, c.readings, c.parse), c.open)
            << c.backlog << " jobs of " << c.held.count() << " ms on " << c.readings
            << " readings, parse " << c.parse.count() << " ms";
    }
}

TEST(SharedDocument, ExtraReadingsShrinkWithTheCrossReferenceTable) {
    struct Case {
        std::size_t objects;
        std::size_t machine;
        std::size_t most;
    };
    const Case cases[] = {
        {0, 4, 4},          // nothing known: as the machine allows
        {2'000, 4, 4},      // a usual file
        {150'000, 4, 3},    // two extra copies of its table fit
        {318'000, 4, 2},    // one extra, so a page and a thumbnail still run at once
        {5'000'000, 4, 2},  // however large, never below two
        {2'000, 1, 1},      // one core: one reading
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mupdf::most_readings_for(c.objects, c.machine), c.most)
            << c.objects << " objects, " << c.machine << " allowed";
    }
}

}  // namespace
}  // namespace folionix::render
