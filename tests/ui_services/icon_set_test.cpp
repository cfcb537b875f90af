#include "ui_services/icon_set.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "ui_services/clock_origin.hpp"

namespace folionix::ui::icons {
namespace {

TEST(IconSet, PreparedWhiteWithFinerLinesAndUnknownNamesDrawTheFallback) {
    const IconSource table[] = {
        {"square", R"(<rect stroke="currentColor" stroke-width="2"/><path stroke-width="2"/>)"},
        {"dot", R"(<circle fill="currentColor" stroke-width="3"/>)"},
    };
    const IconSet set = build_icon_set(table);
    EXPECT_EQ(*set.get("square").svg,
              R"(<rect stroke="#ffffff" stroke-width="1.75"/><path stroke-width="1.75"/>)");
    EXPECT_EQ(*set.get("dot").svg, R"(<circle fill="#ffffff" stroke-width="3"/>)");
    EXPECT_EQ(set.get("dot").address, "bytes://icons/dot.svg");

    const auto misspelt = set.get("sqaure");
    EXPECT_EQ(misspelt.svg, set.get("square").svg);
    EXPECT_EQ(misspelt.address, "bytes://icons/square.svg");

    const IconSet empty = build_icon_set({});
    EXPECT_EQ(*empty.get("bell").svg, "");
}

TEST(ClockOrigin, EveryThreadGetsTheOneInstant) {
    std::chrono::steady_clock::time_point seen[2];
    std::thread a([&] { seen[0] = clock_origin(); });
    std::thread b([&] { seen[1] = clock_origin(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(clock_origin(), seen[0]);
    EXPECT_GE(elapsed_seconds(), 0.0);
}

}  // namespace
}  // namespace folionix::ui::icons
