// The early parse interprets the first page ahead of the jobs; that work is held to what holds
// a page job: it gives way to another page asked for first, stops at the time limit, and stops
// when the renderer goes, on a page that would otherwise keep a processor busy for long.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "decode_bombs.hpp"
#include "render/early_parse.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/renderer.hpp"

namespace folionix::render {
namespace {

using namespace std::chrono_literals;

// The processor time the whole process used so far.
std::chrono::nanoseconds process_time() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto of = [](timeval t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return of(usage.ru_utime) + of(usage.ru_stime);
}

template <typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return pred();
}

// Nine pages whose content inflates to 8 GiB of spaces (far longer to read than any wait
// here), then a plain page 10.
const cos::SharedBuffer& bomb_file() {
    static const cos::SharedBuffer bytes = [] {
        const std::string pdf =
            testing::bomb_pages_pdf(testing::space_bomb(std::uint64_t{8} << 30), 9, 1);
        return cos::make_buffer(std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
    }();
    return bytes;
}

// A renderer that took an early parse now busy preparing the first page.
struct Preparing {
    std::shared_ptr<EarlyParse> early;
    std::unique_ptr<Renderer> renderer;
};

Preparing preparing(std::chrono::nanoseconds limit) {
    Preparing p;
    p.early = EarlyParse::start(mupdf::mupdf_engine(), bomb_file());
    EXPECT_TRUE(eventually([&] { return p.early->preparing(); }, 20s));
    p.renderer = std::make_unique<Renderer>(mupdf::mupdf_engine(), bomb_file(), 1, RenderSettings{},
                                            false, RendererOptions{.time_limit = limit});
    EXPECT_TRUE(p.renderer->take_early_parse(p.early));
    return p;
}

TEST(EarlyPreparation, AnotherPageAskedFirstStopsItAndIsDrawn) {
    Preparing p = preparing(600s);
    p.renderer->sync_requests({page_image_job(9, 1), page_image_job(0, 1)});
    EXPECT_TRUE(eventually([&] { return !p.early->preparing(); }, 3s));
    std::optional<RenderResult> plain;
    ASSERT_TRUE(eventually([&] {
        if (auto result = p.renderer->request(); result && result->job.page == 9) plain = result;
        return plain.has_value();
    }, 20s));
    EXPECT_EQ(plain->error, std::nullopt);
}

TEST(EarlyPreparation, StopsAtTheTimeLimitAndWithTheRenderer) {
    {
        // The first page is the one shown: the preparation goes on until the limit.
        Preparing p = preparing(300ms);
        p.renderer->sync_requests({page_image_job(0, 1)});
        EXPECT_TRUE(eventually([&] {
            (void)p.renderer->request();
            return !p.early->preparing();
        }, 5s));
    }
    Preparing p = preparing(600s);
    p.renderer->sync_requests({page_image_job(0, 1)});
    EXPECT_TRUE(p.early->preparing());
    std::vector<WorkerHandle> left = Renderer::retire(std::move(*p.renderer));
    EXPECT_TRUE(eventually([&] { return !p.early->preparing(); }, 3s));
}

// The preparation of the page shown interprets it for a whole limit: the job that waited for it
// does not start over, which would report the page only after twice the limit.
TEST(EarlyPreparation, PastTheTimeLimitItsPageIsReportedOnceAndNotInterpretedAgain) {
    constexpr auto limit = 2s;
    Preparing p = preparing(limit);
    const std::chrono::nanoseconds before = process_time();
    p.renderer->sync_requests({page_image_job(0, 1)});
    std::optional<RenderResult> first;
    ASSERT_TRUE(eventually([&] {
        first = p.renderer->request();
        return first.has_value();
    }, 60s));
    const std::chrono::nanoseconds used = process_time() - before;
    EXPECT_EQ(first->job.page, 0u);
    EXPECT_EQ(first->error, "page 1 took longer than 2 s and was skipped; the page may be damaged "
                            "or extremely complex");
    // One limit of interpreting, counted in processor time so that a busy machine does not
    // stretch it; before, the job interpreted the page again for a second limit.
    EXPECT_LT(used, limit * 3 / 2);
    EXPECT_EQ(p.renderer->timed_out(), 1u);
    // The page stays given up, and the worker is free for the next page at once.
    p.renderer->sync_requests({page_image_job(9, 1), page_image_job(0, 1)});
    std::optional<RenderResult> plain;
    std::optional<RenderResult> again;
    ASSERT_TRUE(eventually([&] {
        if (auto result = p.renderer->request()) (result->job.page == 9 ? plain : again) = result;
        return plain && again;
    }, 10s));
    EXPECT_EQ(plain->error, std::nullopt);
    ASSERT_TRUE(again->error);
    EXPECT_NE(again->error->find("skipped earlier"), std::string::npos) << *again->error;
}

}  // namespace
}  // namespace folionix::render
