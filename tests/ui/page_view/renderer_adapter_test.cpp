#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "../../render/fake_engine.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

canvas::RenderRequest page_request(std::uint64_t page) {
    canvas::RenderRequest request;
    request.page = page;
    request.key = page + 1;
    return request;
}

// A view's adapter over a renderer whose pages are drawn at once.
std::unique_ptr<canvas::RendererAdapter> adapter_with_wait(std::chrono::milliseconds wait) {
    auto engine = std::make_shared<render::testing::FakeEngine>();
    auto renderer = std::make_unique<render::Renderer>(engine, cos::make_buffer({1, 2, 3}), 1,
                                                       render::RenderSettings{}, false);
    return std::make_unique<canvas::RendererAdapter>(std::move(renderer), wait);
}

// Polls the adapter until a result comes or `at_most` passes; the result with when it came.
std::optional<std::pair<canvas::RenderResult, Clock::time_point>> first_result(
    canvas::RendererAdapter& adapter, std::chrono::milliseconds at_most) {
    const auto until = Clock::now() + at_most;
    while (Clock::now() < until) {
        if (auto result = adapter.next_result()) return std::pair{std::move(*result), Clock::now()};
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

// A page drawn at once is handed on no sooner than the least wait after it was first asked
// for, and then with its own request; without a wait it comes as soon as it is drawn.
TEST(RendererAdapterWait, APageArrivesNoSoonerThanItsLeastWait) {
    struct Case {
        std::chrono::milliseconds wait;
        std::chrono::milliseconds earliest;
    };
    for (const Case c : {Case{0ms, 0ms}, Case{400ms, 400ms}}) {
        SCOPED_TRACE(c.wait.count());
        auto adapter = adapter_with_wait(c.wait);
        const auto asked = Clock::now();
        adapter->sync_requests({page_request(2)});
        const auto got = first_result(*adapter, 5s);
        ASSERT_TRUE(got.has_value());
        EXPECT_GE(got->second - asked, c.earliest);
        EXPECT_EQ(got->first.request, page_request(2));
        EXPECT_FALSE(got->first.error.has_value());
        EXPECT_FALSE(adapter->next_result().has_value()) << "one request, one result";
    }
}

// Asking again for a list that still holds a page keeps the page's first time: a view whose
// wanted list changes every little while still gets its page when the wait ends.
TEST(RendererAdapterWait, AskingAgainKeepsTheFirstTime) {
    auto adapter = adapter_with_wait(1000ms);
    const auto asked = Clock::now();
    adapter->sync_requests({page_request(0)});
    std::this_thread::sleep_for(500ms);
    adapter->sync_requests({page_request(0), page_request(1)});
    const auto got = first_result(*adapter, 5s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first.request, page_request(0));
    EXPECT_GE(got->second - asked, 1000ms);
    EXPECT_LT(got->second - asked, 1500ms) << "the wait began again when the list changed";
}

// A page no longer wanted while its image is held back is never handed on.
TEST(RendererAdapterWait, APageNoLongerWantedIsDropped) {
    auto adapter = adapter_with_wait(300ms);
    adapter->sync_requests({page_request(0)});
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(adapter->next_result().has_value());  // drawn by now, and held
    adapter->sync_requests({page_request(1)});
    const auto got = first_result(*adapter, 5s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first.request, page_request(1));
    EXPECT_FALSE(first_result(*adapter, 400ms).has_value());
}

}  // namespace
}  // namespace folionix::ui
