#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/temp_path.hpp"
#include "ui/menus/canvas_handles.hpp"
#include "ui/menus/export_file.hpp"

namespace folionix::ui {
namespace {

// The pointer on a rectangle's corners: the bound of 6 points counts, the order decides a tiny
// rectangle, and each corner says which edges meet there.
TEST(CornerHit, FirstCornerWithinSixPoints) {
    using canvas::CornerHit;
    const canvas::ScreenRect box{{100, 200}, {300, 400}};
    const struct {
        canvas::ScreenPoint pointer;
        canvas::ScreenRect rect;
        std::optional<CornerHit> hit;
    } cases[] = {
        {{106, 200}, box, CornerHit{{100, 200}, true, true}},        // exactly 6 points
        {{106.01f, 200}, box, std::nullopt},                          // just past
        {{296, 197}, box, CornerHit{{300, 200}, false, true}},       // 5 points off
        {{103, 403}, box, CornerHit{{100, 400}, true, false}},
        {{300, 400}, box, CornerHit{{300, 400}, false, false}},
        {{200, 300}, box, std::nullopt},
        {{4, 4}, {{0, 0}, {8, 8}}, CornerHit{{0, 0}, true, true}},    // all four within reach
    };
    for (const auto& c : cases)
        EXPECT_EQ(canvas::corner_hit(c.pointer, c.rect), c.hit)
            << c.pointer.x << "," << c.pointer.y;
}

annot::Comment box(std::string subtype, std::optional<std::string> intent = {}) {
    annot::Comment c;
    c.subtype = std::move(subtype);
    c.intent = std::move(intent);
    return c;
}

TEST(CommentHandles, ReachOrderAndKinds) {
    using canvas::Handle;
    const annot::Comment square = box("Square");
    const canvas::ScreenRect rect{{100, 100}, {200, 160}};
    struct Case {
        canvas::ScreenPoint pointer;
        std::optional<Handle> handle;
    };
    const Case cases[] = {
        {{100, 93}, Handle{-1, -1}},       // exactly 7 points above the corner
        {{100, 92.99f}, std::nullopt},     // just beyond reach
        {{150, 160}, Handle{0, 1}},        // bottom middle
        {{205, 130}, Handle{1, 0}},        // right middle
        {{150, 130}, std::nullopt},        // inside, away from every handle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas::comment_handle_at(&square, true, rect, c.pointer), c.handle)
            << c.pointer.x << "," << c.pointer.y;
    }
    // On a box 6 points wide the top middle lies within reach of the top-left corner, which
    // comes first.
    const canvas::ScreenRect tiny{{100, 100}, {106, 140}};
    EXPECT_EQ(canvas::comment_handle_at(&square, true, tiny, {103, 100}), (Handle{-1, -1}));

    const annot::Comment ink = box("Ink");
    EXPECT_EQ(canvas::comment_handle_at(&ink, true, rect, {200, 160}), (Handle{1, 1}));
    EXPECT_EQ(canvas::comment_handle_at(&square, false, rect, {100, 100}), std::nullopt);
    EXPECT_EQ(canvas::comment_handle_at(nullptr, true, rect, {100, 100}), std::nullopt);
    for (const annot::Comment& other :
         {box("Text"), box("Highlight"), box("FreeText", "FreeTextCallout")}) {
        EXPECT_EQ(canvas::comment_handle_at(&other, true, rect, {100, 100}), std::nullopt)
            << other.subtype;
    }
}

TEST(PageDirection, ScreenStepsBecomePageDirections) {
    struct Case {
        std::uint16_t rotation;
        float dx, dy;
        canvas::ScreenPoint expected;
    };
    const Case cases[] = {
        {0, 1, 0, {1, 0}},   {0, 0, 1, {0, 1}},   {90, 1, 0, {0, -1}},
        {90, 0, 1, {1, 0}},  {180, 1, 0, {-1, 0}}, {270, 0, 1, {-1, 0}},
        {0, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const canvas::LaidOutPage page{{{0, 0}, {300, 400}}, 600, 800, c.rotation};
        const canvas::ScreenPoint d = canvas::page_direction(page, 150, 200, c.dx, c.dy);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5) << c.rotation << " " << c.dx << "," << c.dy;
        EXPECT_NEAR(d.y, c.expected.y, 1e-5) << c.rotation << " " << c.dx << "," << c.dy;
    }
    // No size and no screen rectangle divide by nothing.
    const canvas::LaidOutPage flat{{{10, 10}, {10, 10}}, 0, 0, 0};
    EXPECT_EQ(canvas::page_direction(flat, 10, 10, 1, 0), (canvas::ScreenPoint{0, 0}));
}

TEST(JobProgress, CancelStopsTheJob) {
    job_progress::JobProgress progress;
    EXPECT_TRUE(progress.report(1, 4));
    std::thread([&] { progress.cancel(); }).join();
    EXPECT_FALSE(progress.report(2, 4));
    EXPECT_EQ(progress.done(), 2u);
}

TEST(ExportFile, WritesUnderTheExactNameInsideTheFolder) {
    const std::filesystem::path folder = folionix::testing::unique_temp_path("menus-export");
    std::filesystem::create_directories(folder);
    // Bytes that are no UTF-8 stay the file's name; only messages show them as text.
    const std::string raw_name = std::string("page-\xff-1.png");
    EXPECT_EQ(job_progress::write_export_file(folder, raw_name, {1, 2, 3}), std::nullopt);
    std::ifstream in(folder / raw_name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x01\x02\x03"));

    // A name with folder parts stays inside the folder.
    EXPECT_EQ(job_progress::write_export_file(folder, "../escape.txt", {7}), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(folder / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.txt"));

    const std::optional<std::string> failed =
        job_progress::write_export_file(folder / "missing-folder", "a.txt", {1});
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->starts_with("a.txt: ")) << *failed;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace folionix::ui

#include "ui/menus/small_pieces.hpp"

namespace folionix::ui::menus {
namespace {

TEST(SmallPieces, PageLabelsShortcutPairsAndDetailLines) {
    EXPECT_EQ(page_label_text(5, "Cover", 3), "Cover");
    EXPECT_EQ(page_label_text(0, "A-", 7), "A-7");
    EXPECT_EQ(page_label_text(2, "", 4), "iv");
    EXPECT_EQ(page_label_text(1, "", 4), "IV");
    EXPECT_EQ(page_label_text(9, "x", 2), "x2");  // an unknown style counts as decimal
    EXPECT_EQ(shortcut_pair_label({"+", true, false, false}, {"\u2212", true, false, false}),
              "Ctrl++ / Ctrl+\u2212");
    EXPECT_EQ(detail_line_text("Reason", ""), "Reason: ");
}

}  // namespace
}  // namespace folionix::ui::menus

#include "ui/menus/tool_strip.hpp"

namespace folionix::ui::tool_strip {
namespace {

TEST(ToolStrip, GroupsCoverEveryKindOnceInFlyoutOrder) {
    std::array<int, 19> seen{};
    for (std::uint8_t group = 0; group < 3; ++group) {
        for (const std::uint8_t kind : group_members(group)) {
            ++seen[kind];
            EXPECT_EQ(group_of(kind), group) << int(kind);
            EXPECT_EQ(comment_tools()[kind].kind, kind);
        }
    }
    for (const int count : seen) EXPECT_EQ(count, 1);
    const std::vector<std::uint8_t> drawing(group_members(2).begin(), group_members(2).end());
    EXPECT_EQ(drawing, (std::vector<std::uint8_t>{6, 7, 8, 9, 10, 12, 11, 13, 18}));
    EXPECT_EQ(group_of(19), std::nullopt);
    for (std::uint8_t group = 0; group < 3; ++group)
        EXPECT_EQ(group_of(default_group_kinds[group]), group);
}

TEST(ToolStrip, ClicksOnFlyoutButtons) {
    EXPECT_EQ(flyout_button_click(false, Click::Primary), ClickEffect::RunCommand);
    EXPECT_EQ(flyout_button_click(true, Click::Primary), ClickEffect::ToggleFlyout);
    EXPECT_EQ(flyout_button_click(false, Click::Secondary), ClickEffect::ToggleFlyout);
    EXPECT_EQ(flyout_button_click(true, Click::LongTouch), ClickEffect::ToggleFlyout);
    EXPECT_EQ(fill_sign_icon(5), "clock-3");
}

}  // namespace
}  // namespace folionix::ui::tool_strip
