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

    // An unknown name shows the fallback under an address of its own, so an address never
    // names two pictures.
    const auto misspelt = set.get("sqaure");
    EXPECT_EQ(misspelt.svg, set.get("square").svg);
    EXPECT_EQ(misspelt.address, "bytes://icons/sqaure.svg");
    EXPECT_EQ(set.get("").svg, set.get("square").svg);
    EXPECT_EQ(set.get("").address, "bytes://icons/.svg");

    const IconSet empty = build_icon_set({});
    EXPECT_EQ(*empty.get("bell").svg, "");
}

TEST(IconSet, RecolouringWithoutAWidthAndLaterEntriesWinning) {
    const IconSource table[] = {
        {"a", R"(<path stroke="currentColor" stroke-width="2"/>)"},
        {"a", R"(<path stroke="currentColor" stroke-width="2.5"/>)"},
        {"b", R"(<path stroke="red" stroke-width="2"/>)"},
    };
    const IconSet kept = recolor_svg(table, "#123456", std::nullopt, "p/", "none");
    EXPECT_EQ(*kept.get("a").svg, R"(<path stroke="#123456" stroke-width="2.5"/>)");
    EXPECT_EQ(*kept.get("b").svg, R"(<path stroke="red" stroke-width="2"/>)");
    // Without the fallback in the set an unknown name gets an empty picture.
    EXPECT_EQ(*kept.get("c").svg, "");
    EXPECT_EQ(kept.get("c").address, "p/c.svg");

    const IconSet thinner = recolor_svg(table, "#fff", "1.5", "p/", "a");
    EXPECT_EQ(*thinner.get("b").svg, R"(<path stroke="red" stroke-width="1.5"/>)");
}

// The built-in icons are white line drawings with the finer width, and the fallback exists.
TEST(IconSet, TheBuiltInIconsArePreparedForTinting) {
    const IconSet& set = icon_set();
    ASSERT_TRUE(set.icons.contains("square"));
    for (const auto& [name, svg] : set.icons) {
        EXPECT_EQ(svg->find("currentColor"), std::string::npos) << name;
        EXPECT_NE(svg->find(R"(stroke="#ffffff" stroke-width="1.75")"), std::string::npos) << name;
    }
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
