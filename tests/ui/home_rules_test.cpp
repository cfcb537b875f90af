/*
 * Checks the home screen's texts and row counts as plain functions: sizes, ages, folder scans and
 * file counts go in, and strings or small structs come out, with no window or toolkit frame. The
 * present time is passed in as an argument, so no result depends on the clock. Texts are compared
 * exactly, down to the spaces around the middle dot, so a change of wording has to be made here as
 * well.
 */
#include "ui/home/home_rules.hpp"

#include <gtest/gtest.h>


using namespace folionix::ui;
using namespace folionix::ui::home;

TEST(HomeRules, SizeLabelsAndDetailLine) {
    // The unit is picked from the exact byte count before rounding: 1048575 is one byte short of a
    // megabyte, so it stays in KB and reads 1024.0. 2500000 / 1048576 is about 2.38, shown as 2.4.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {1, "1 byte"},         {900, "900 bytes"},      {1023, "1023 bytes"},
        {1024, "1.0 KB"},      {1048575, "1024.0 KB"},  {1048576, "1.0 MB"},
        {2500000, "2.4 MB"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(size_label(bytes), text);
    EXPECT_EQ(detail_line("3 pages", "2.4 MB"), "3 pages  \u00b7  2.4 MB");
}

TEST(HomeRules, RelativeTimes) {
    constexpr std::int64_t s = 1'000'000'000;
    const std::int64_t now = 1'709'640'000 * s;  // 2024-03-05 12:00 UTC
    // Cases sit on both sides of each threshold, and units are cut, not rounded: 48 hours less a
    // minute is still one whole day, so "yesterday". From seven days on the date is shown. A time
    // ahead of now counts as "just now", and one before 1970 is held at the first day.
    const std::pair<std::int64_t, const char*> cases[] = {
        {now + 5 * s, "just now"},      {now - 59 * s, "just now"},
        {now - 60 * s, "1 min ago"},    {now - 3599 * s, "59 min ago"},
        {now - 3600 * s, "1 h ago"},    {now - 86399 * s, "23 h ago"},
        {now - 86400 * s, "yesterday"}, {now - 6 * 86400 * s, "6 days ago"},
        {now - 7 * 86400 * s, "2024-02-27"}, {now - 48 * 3600 * s, "2 days ago"},
        {now - (48 * 3600 - 60) * s, "yesterday"}, {-5 * 86400 * s, "1970-01-01"},
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(relative_time_label(time, now), text);
    // The list's tooltip: the UTC minute, 1970 for anything earlier.
    EXPECT_EQ(utc_minute_label(now - 10 * 86400 * s + 30 * s), "2024-02-24 12:00 UTC");
    // This is 10380 seconds, or 2 h 53 min, before the noon used above; hour and minute both need
    // their leading zero.
    EXPECT_EQ(utc_minute_label(1'709'629'620 * s), "2024-03-05 09:07 UTC");
    EXPECT_EQ(utc_minute_label(-1), "1970-01-01 00:00 UTC");
}

TEST(HomeRules, FolderNotesAndRows) {
    folders_ui::FolderScan scan;
    EXPECT_EQ(folder_state_note(nullptr), "Looking for PDFs…");
    EXPECT_EQ(folder_state_note(&scan), "No PDFs in this folder yet");
    scan.unreadable = true;
    EXPECT_EQ(folder_state_note(&scan),
              "This folder isn't available right now. It may have moved, or its drive or cloud "
              "sync is offline.");
    scan = {"/f", {{"a.pdf", "/f/a.pdf", 1, {}}}, 1, false};
    EXPECT_EQ(folder_state_note(&scan), std::nullopt);

    struct Case {
        std::size_t files;
        std::uint64_t found;
        bool expanded;
        std::size_t shown, hidden;
        bool less, note;
    };
    // Collapsed folders show at most 8 rows, and the hidden count comes from the files held, not
    // from those found: 100 held of 150 gives 100 - 8 = 92.
    const Case cases[] = {
        {8, 8, false, 8, 0, false, false},      // no link row
        {9, 9, false, 8, 1, false, false},      // Show 1 more
        {9, 9, true, 9, 0, true, false},        // Show less
        {100, 150, false, 8, 92, false, false},  // Show 92 more
        {100, 150, true, 100, 0, true, true},   // Show less, the newest 100 of 150
        {3, 5, true, 3, 0, false, true},
    };
    for (const Case& c : cases) {
        const FolderRows rows = folder_rows(c.files, c.found, c.expanded);
        EXPECT_EQ(rows.shown, c.shown) << c.files;
        EXPECT_EQ(rows.hidden, c.hidden) << c.files;
        EXPECT_EQ(rows.show_less, c.less) << c.files;
        EXPECT_EQ(rows.newest_note, c.note) << c.files;
        EXPECT_EQ(rows.link_row(), c.hidden > 0 || c.less || c.note);
    }
    // Expanded, but with nothing beyond the first 8 rows there is nothing to fold away.
    EXPECT_FALSE(folder_rows(8, 8, true).link_row());
}

TEST(HomeRules, RecommendedTiles) {
    const std::pair<const char*, const char*> tiles[] = {
        {"Organize pages", "Page grid · Rotate · Delete"},
        {"Add comments", "Sticky note · Highlight text · Underline"},
        {"Prepare a form", "Field list · Detect form fields · Clear form"},
        {"Edit a PDF", "Edit text & images · Rotate pages · Insert pages"},
        {"Protect a PDF", "Protect with password · Remove hidden information"},
    };
    const auto groups = recommended_groups();
    // Stops the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(groups.size(), std::size(tiles));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i]->title, tiles[i].first);
        EXPECT_EQ(tile_summary(*groups[i]), tiles[i].second);
    }
}
