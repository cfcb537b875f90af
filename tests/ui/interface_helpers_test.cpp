/*
 * Checks small lookup and layout helpers that work on plain values, without drawing a frame.
 * Several are templates, so the tests pass local structs with just the members a helper reads, or
 * lambdas in place of the program's own sets. Lookups report a miss as a null pointer or an empty
 * optional, and the cases concentrate on edges: empty lists, duplicates, overflow and numbers that
 * aren't finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ui/canvas/render_request_filter.hpp"
#include "ui/combine/card_grid.hpp"
#include "ui/combine/middle_ellipsis.hpp"
#include "ui/docking/tab_row_end.hpp"
#include "ui/forms/field_lookup.hpp"
#include "settings/option_lookup.hpp"
#include "ui/tools/tool_lookup.hpp"

namespace folionix::ui {
namespace {

TEST(CardGrid, RowStepMovesByWholeRowsWithinTheList) {
    using enum combine::RowDirection;
    const std::vector<std::uint64_t> cards = {10, 11, 12, 13, 14, 15, 16};  // 3 columns: 3+3+1
    struct Case {
        std::uint64_t columns;
        combine::RowDirection direction;
        std::uint64_t position;
        std::uint64_t card;
    };
    // The cards lie as 10 11 12 / 13 14 15 / 16. Down from position 4 aims at 7, past the end, so
    // it lands on the last card, 16. Position 99 is first brought back to 6, and Up then gives 6 -
    // 3 = 3, card 13. The largest column count puts all cards in one row, and the sum must not
    // wrap.
    const Case cases[] = {
        {3, Down, 4, 16},   // the row below is short: the last card
        {3, Down, 1, 14},
        {3, Down, 6, 16},   // last row stays
        {3, Up, 2, 12},     // first row stays
        {3, Up, 5, 12},
        {0, Down, 2, 13},   // no columns count as one
        {0, Up, 2, 11},
        {3, Up, 99, 13},    // past the end: the last card first
        {3, Down, 99, 16},
        {std::numeric_limits<std::uint64_t>::max(), Down, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combine::row_step(cards, c.columns, c.direction, c.position), c.card)
            << c.columns << " " << int(c.direction) << " " << c.position;
    }
    EXPECT_EQ(combine::row_step({}, 3, Down, 0), std::nullopt);
    EXPECT_EQ(combine::row_step({}, 3, Up, 5), std::nullopt);

    // Returns the value from before the step, so the counter holds the next free number: 41 and 42
    // are given out and 43 remains.
    std::uint64_t counter = 41;
    EXPECT_EQ(combine::next_number(counter), 41u);
    EXPECT_EQ(combine::next_number(counter), 42u);
    EXPECT_EQ(counter, 43u);
}

TEST(FieldLookup, ExactFullNameOnlyAndTheFirstOfTwins) {
    struct Field {
        std::string full_name;
        int id;
    };
    const std::vector<Field> fields = {{"form.name", 1}, {"form.name", 2}, {"form.Age", 3}};
    // Two fields share this name, and the earlier one in the list wins.
    EXPECT_EQ(editing::find_field_by_name("form.name", fields)->id, 1);
    EXPECT_EQ(editing::find_field_by_name("form.Age", fields)->id, 3);
    for (const char* miss : {"form.age", " form.name", "form.name ", "form..name", "form"}) {
        EXPECT_EQ(editing::find_field_by_name(miss, fields), nullptr) << miss;
    }
    EXPECT_EQ(editing::find_field_by_name("x", std::vector<Field>{}), nullptr);
}

TEST(OptionLookup, NamedEntriesMatchWholeAndCaseSensitive) {
    struct Layer {
        std::string name;
    };
    const std::vector<Layer> layers = {{"Notes"}, {"Scan"}, {"Notes"}};
    // Index 0 is a real match, so callers have to tell it apart from an empty optional.
    EXPECT_EQ(settings::find_named("Notes", layers), 0u);
    EXPECT_EQ(settings::find_named("Scan", layers), 1u);
    EXPECT_EQ(settings::find_named("notes", layers), std::nullopt);
    EXPECT_EQ(settings::find_named("Note", layers), std::nullopt);
    EXPECT_EQ(settings::find_named("", std::vector<Layer>{}), std::nullopt);
}

TEST(MiddleEllipsis, KeepsTheStartAndTheSuffix) {
    const std::u32string name = U"Quarterly résumé 2024";
    EXPECT_EQ(combine_grid::middle_ellipsis(name, 0, ".pdf"), "\u2026.pdf");
    // The 12 counts characters, not bytes: "Quarterly ré" has 12 characters but takes 13 bytes in
    // UTF-8. Cutting by bytes would split the é.
    EXPECT_EQ(combine_grid::middle_ellipsis(name, 12, ".pdf"), "Quarterly ré\u2026.pdf");
    // The ellipsis is added even when the whole name fits.
    EXPECT_EQ(combine_grid::middle_ellipsis(name, 500, ""), "Quarterly résumé 2024\u2026");
    // The longest label within 10 bytes.
    auto fits = [](const std::string& label) { return label.size() <= 10; };
    // The ellipsis takes 3 bytes and ".pdf" 4, which leaves 3 for "Qua"; a fourth letter would
    // make 11.
    EXPECT_EQ(combine_grid::fitting_middle_ellipsis(name, ".pdf", fits), "Qua\u2026.pdf");
    // When no label fits, the shortest one is returned, so there is still something to show.
    EXPECT_EQ(combine_grid::fitting_middle_ellipsis(name, ".pdf", [](const auto&) { return false; }),
              "\u2026.pdf");
}

TEST(TabRowEnd, IgnoresBrokenRectanglesAndStopsAtTheLimit) {
    using docking::TabRect;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<TabRect> tabs = {
        {10, 0, 60, 20},
        {60, 0, 2'000'060, 20},  // 2,000,000 wide
        {70, 0, 500, 0},         // no height
        {80, 0, nan, 20},
        {90, 0, inf, 20},
        {60, 0, 120, 20},
    };
    // The result is the furthest right edge among usable tabs, 120. Had the huge, flat or infinite
    // rectangle counted, the row would end at 500 or at the limit.
    EXPECT_EQ(docking::tab_row_end(tabs, 0, 1000), 120);
    EXPECT_EQ(docking::tab_row_end(tabs, 0, 100), 100);
    // A limit that isn't a number is ignored, not passed on to the result.
    EXPECT_EQ(docking::tab_row_end(tabs, 0, nan), 120);
    EXPECT_EQ(docking::tab_row_end({}, 5, 1000), 5);
    // Without tabs the start is the answer, but the limit holds for it too: the smaller of 5 and
    // 3.
    EXPECT_EQ(docking::tab_row_end({}, 5, 3), 3);
}

TEST(RenderRequestFilter, DropsOnlyWorkAlreadyDoneForPagesOfTheSet) {
    const std::set<int> page_set = {1, 2};
    const std::set<int> results = {1};
    const std::set<int> in_flight = {2};
    auto keep = [&](int page, int key, std::uint8_t kind, const std::set<int>& set) {
        // Page 1 has a result and page 2 is in flight. Kind 0 is dropped only for the current key
        // with a result present, so page 2 is kept although it is in flight. Kind 1 ignores the
        // key and is dropped for either reason.
        return canvas::keep_render_request(
            [&](int p) { return set.contains(p); }, [&](int p) { return results.contains(p); },
            [&](int p) { return in_flight.contains(p); }, /*current key*/ 5,
            canvas::RenderRequestKey<int, int>{page, key, kind});
    };
    // The same request is dropped further down once page 1 belongs to the set.
    EXPECT_TRUE(keep(1, 5, 0, {}));         // empty set: kept
    EXPECT_TRUE(keep(3, 5, 0, page_set));   // page not in the set
    EXPECT_FALSE(keep(1, 5, 0, page_set));  // picture for the current key exists
    EXPECT_TRUE(keep(1, 6, 0, page_set));   // another key
    EXPECT_TRUE(keep(2, 5, 0, page_set));   // nothing rendered yet
    EXPECT_FALSE(keep(1, 6, 1, page_set));  // other kind: a result exists
    EXPECT_FALSE(keep(2, 6, 1, page_set));  // other kind: in flight
}

TEST(ToolLookup, FirstToolWithTheCommandIdAcrossSections) {
    struct Tool {
        std::string command;
        int slot;
    };
    struct Section {
        std::vector<Tool> tools;
    };
    const std::vector<Section> sections = {{{{"page.rotate", 1}}}, {{{"file.ocr", 2}, {"page.rotate", 3}}}};
    // The command appears in both sections; sections are searched in order, so slot 1 is found
    // before slot 3.
    EXPECT_EQ(commands::find_tool(sections, "page.rotate")->slot, 1);
    EXPECT_EQ(commands::find_tool(sections, "file.ocr")->slot, 2);
    EXPECT_EQ(commands::find_tool(sections, "File.ocr"), nullptr);
    EXPECT_EQ(commands::find_tool(std::vector<Section>{}, "file.ocr"), nullptr);
}

}  // namespace
}  // namespace folionix::ui
