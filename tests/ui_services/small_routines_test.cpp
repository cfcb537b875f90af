/*
 * Tests small helpers of the interface, mostly with tables of inputs and expected results: digit
 * runs, typed page numbers, page spreads, card ids, saving a CSV file and date previews. The tests
 * are independent of one another. The card test is the one that builds up state, because
 * successive calls share a set of used ids and a list of finished cards, so the order of its calls
 * decides the ids.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/session/engine.hpp"
#include "temp_folder.hpp"
#include "ui_services/card_run.hpp"
#include "ui_services/date_preview.hpp"
#include "ui_services/digit_run.hpp"
#include "ui_services/measurements_csv.hpp"
#include "ui_services/page_number.hpp"
#include "ui_services/spread_pages.hpp"

namespace folionix::ui {
namespace {

TEST(DigitRun, TakesTheDigitsWithoutLeadingZerosAndStopsAtTheFirstOther) {
    const struct {
        std::string_view text, digits, rest;
    } cases[] = {{"007b", "7", "b"},
                 {"000x", "", "x"},
                 {"x12", "", "x12"},
                 {"120", "120", ""},
                 {"", "", ""}};
    for (const auto& c : cases) {
        // take_digit_run moves this view past what it consumed, so the caller's position is a
        // second result. For "000x" the digits are empty although three characters were taken, so
        // an empty result does not mean that nothing was read.
        std::string_view rest = c.text;
        EXPECT_EQ(combine::take_digit_run(rest), c.digits) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(PageNumber, NumbersOutOfRangeAndOtherTexts) {
    using pages::NotANumber, pages::PageOutOfRange;
    // Typed numbers count from 1 and results from 0, so " 3 " gives 2. Surrounding spaces and one
    // plus sign are accepted. The last text is 2^64, one more than a 64-bit value can hold, so it
    // is reported as text and not as a page out of range. A refused text comes back untrimmed, as
    // " + " shows.
    const struct {
        std::string_view text;
        pages::PageNumber expected;
    } cases[] = {
        {" 3 ", std::uint64_t{2}},
        {"+3", std::uint64_t{2}},
        {"10", std::uint64_t{9}},
        {"0", PageOutOfRange{0, 10}},
        {"11", PageOutOfRange{11, 10}},
        {"-3", NotANumber{"-3"}},
        {"3a", NotANumber{"3a"}},
        {"", NotANumber{""}},
        {" + ", NotANumber{" + "}},
        {"++3", NotANumber{"++3"}},
        {"18446744073709551616", NotANumber{"18446744073709551616"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pages::parse_page_number(10, c.text), c.expected) << c.text;
    }
}

TEST(SpreadPages, SideBySideWithAndWithoutTheCoverAlone) {
    using V = std::vector<std::uint64_t>;
    // The arguments are the page count, the current page from 0, side by side, and cover alone.
    // Without a lone cover, pairs start at even pages, so page 3 shows {2, 3}. With one, page 0
    // stands alone and pairs start at odd pages, giving {3, 4}; page 5 of six then has no partner.
    EXPECT_EQ(canvas::spread_pages(6, 3, true, false), (V{2, 3}));
    EXPECT_EQ(canvas::spread_pages(6, 3, true, true), (V{3, 4}));
    EXPECT_EQ(canvas::spread_pages(6, 5, true, true), (V{5}));
    EXPECT_EQ(canvas::spread_pages(6, 0, true, true), (V{0}));
    EXPECT_EQ(canvas::spread_pages(6, 4, true, true), (V{3, 4}));
    EXPECT_EQ(canvas::spread_pages(5, 9, true, false), (V{4}));  // clamped to the last page
    EXPECT_EQ(canvas::spread_pages(6, 3, false, true), (V{3}));
    EXPECT_EQ(canvas::spread_pages(0, 0, true, true), V{});
}

// Cards keep an id their pages had while it is free; otherwise a new one is drawn.
TEST(CardRun, CardsKeepAFreeEarlierIdAndNeverShareOne) {
    using Entry = combine::RunEntry<char, int>;
    std::set<std::uint64_t> used;
    std::vector<combine::Card<char, int>> cards;
    std::uint64_t next = 100;
    // Drawn ids start at 100, so a card with id 5 or 6 must have taken it from its own pages.
    const std::function<std::uint64_t()> new_id = [&] { return next++; };
    std::vector<Entry> run = {{'a', 5, 1}, {'a', 6, 2}};
    combine::close_card_run(run, used, new_id, cards);
    EXPECT_TRUE(run.empty());
    run = {{'a', 5, 3}, {'a', 6, 4}};  // 5 is taken: the first free id of the run
    combine::close_card_run(run, used, new_id, cards);
    run = {{'b', 5, 1}};  // every id of the run is taken
    combine::close_card_run(run, used, new_id, cards);
    combine::close_card_run(run, used, new_id, cards);  // an empty run adds nothing
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].id, 5u);
    EXPECT_EQ(cards[0].pages, (std::vector<int>{1, 2}));
    EXPECT_EQ(cards[1].id, 6u);
    EXPECT_EQ(cards[2].id, 100u);
    EXPECT_EQ(cards[2].file, 'b');
    // An id has to be missing from both the map's keys and the set: 3 is in neither, while 2 is in
    // the set.
    EXPECT_TRUE(canvas::id_is_new(std::map<std::uint64_t, int>{{1, 0}}, {2}, 3));
    EXPECT_FALSE(canvas::id_is_new(std::map<std::uint64_t, int>{{1, 0}}, {2}, 2));
}

class MeasurementsCsv : public testing_support::TempFolderTest {};

TEST_F(MeasurementsCsv, SavedOrTheWriteErrorAlone) {
    EXPECT_EQ(measure_ui::save_measurements_csv("a,b\n1,2\n", dir_ / "m.csv"),
              "Saved measurements.");
    std::ostringstream written;
    written << std::ifstream(dir_ / "m.csv").rdbuf();
    EXPECT_EQ(written.str(), "a,b\n1,2\n");
    // The parent folder does not exist, so the write fails and the returned text is the error
    // instead of the success message.
    const auto failed = measure_ui::save_measurements_csv("x", dir_ / "missing" / "m.csv");
    EXPECT_FALSE(failed.empty());
    EXPECT_NE(failed, "Saved measurements.");
}

TEST(DatePreview, TheDateThreeSpacesAndThePatternOrThePatternAlone) {
    const engine::Engine session;
    const auto shown = prefs::date_preview(session, std::nullopt, "en", "yyyy");
    // A four-digit year, three spaces and the four letters of the pattern make 11 characters. The
    // year itself depends on the day of the run, so just the length and the ending are compared.
    ASSERT_EQ(shown.size(), 4u + 3u + 4u);
    EXPECT_TRUE(shown.ends_with("   yyyy"));
    EXPECT_EQ(prefs::date_preview(session, "de", "en", "HH"), "   HH");  // a time letter: refused
}

}  // namespace
}  // namespace folionix::ui
