// The session's small helpers: page filters, display rectangles, permission bits, the clock and
// the display texts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/commands/annotation_label.hpp"
#include "engine/document/page_display.hpp"
#include "engine/document/permissions.hpp"
#include "engine/error.hpp"
#include "engine/output/page_filter.hpp"
#include "engine/session/clock.hpp"
#include "engine/session/version.hpp"

namespace folionix::engine {
namespace {

// Feeds literal inputs to the session's free helpers and compares them with literal results,
// mostly through tables that a loop walks. The function below builds the PageInfo values for the
// filter and rectangle tests: x1 and y1 hold the box as stored, while width and height hold the
// size as displayed, so they swap at 90 and 270. No engine or PDF is opened. The clock test
// replaces both callbacks of Clock, which makes its dates independent of the machine until the
// last check, which reads the system time.
PageInfo page(float w, float h, std::uint16_t rotation = 0) {
    PageInfo p;
    p.x1 = w;
    p.y1 = h;
    const bool turned = rotation == 90 || rotation == 270;
    p.width = turned ? h : w;
    p.height = turned ? w : h;
    p.rotation = rotation;
    return p;
}

TEST(FilterPages, ParityOrientationAndRange) {
    // 0 portrait, 1 landscape, 2 square, 3 portrait
    const std::vector<PageInfo> pages{page(100, 200), page(200, 100), page(100, 100), page(100, 200)};
    const std::vector<std::uint64_t> all{3, 0, 1, 2, 9};
    struct Case {
        std::uint8_t parity, orientation;
        std::vector<std::uint64_t> kept;
    };
    // The lists hold zero-based indexes, but parity goes by page number, index plus one: parity 1
    // keeps 3 and 1, which are pages 4 and 2. A page must pass both filters, so {1, 2} keeps 3
    // alone, since page 2 is landscape.
    const Case cases[] = {
        {0, 0, {3, 0, 1, 2}},  // out of range dropped, order kept
        {1, 0, {3, 1}},        // even page numbers
        {2, 0, {0, 2}},        // odd page numbers
        {0, 1, {1}},           // landscape
        {0, 2, {3, 0, 2}},     // square counts as portrait
        {1, 2, {3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter_pages(pages, all, c.parity, c.orientation), c.kept)
            << int(c.parity) << "/" << int(c.orientation);
    }
}

TEST(PageRectToDisplay, FourRotationsAndDegenerateBoxes) {
    // A 10 x 10 square at the lower-left corner of a 100 x 200 box at (50, 50).
    const std::array<UserPoint, 4> corner{{{50, 50}, {60, 50}, {60, 60}, {50, 60}}};
    struct Case {
        std::uint16_t rotation;
        DisplayRect expected;
    };
    // y is measured upwards from the bottom of the displayed page. At 90 the page shows 200 wide
    // and 100 high: the square's 0 to 0.05 of the box height becomes x 0 to 10, and its 0 to 0.1
    // of the box width, turned round, becomes y 90 to 100.
    const Case cases[] = {
        {0, {0, 0, 10, 10}},
        {90, {0, 90, 10, 100}},     // the lower-left corner turns to the top-left
        {180, {90, 190, 100, 200}},
        {270, {190, 0, 200, 10}},
        {45, {0, 0, 10, 10}},       // other values act as 0
    };
    PageInfo box = page(100, 200);
    box.x0 = 50, box.y0 = 50, box.x1 = 150, box.y1 = 250;
    for (const Case& c : cases) {
        PageInfo p = box;
        p.rotation = c.rotation;
        // The scale comes from the displayed size, so a quarter turn needs 200 x 100 here; the box
        // itself stays as stored.
        if (c.rotation == 90 || c.rotation == 270) std::swap(p.width, p.height);
        auto r = page_rect_to_display(p, corner);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->x0, c.expected.x0, 1e-9) << c.rotation;
        EXPECT_NEAR(r->y0, c.expected.y0, 1e-9) << c.rotation;
        EXPECT_NEAR(r->x1, c.expected.x1, 1e-9) << c.rotation;
        EXPECT_NEAR(r->y1, c.expected.y1, 1e-9) << c.rotation;
    }

    PageInfo flat = page(0, 0);  // a zero box counts as 0.001 wide
    // With a displayed size of zero every coordinate would come out as 0 and the check on x1 would
    // show nothing.
    flat.width = flat.height = 1;
    auto r = page_rect_to_display(flat, {{{0, 0}, {0.001, 0}, {0.001, 0.001}, {0, 0.001}}});
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x1, 1, 1e-9);
    EXPECT_FALSE(page_rect_to_display(page(100, 100), {{{NAN, 0}, {1, 1}, {1, 1}, {1, 1}}}));
    // 1e308 is finite, but divided by the 0.001 box width it passes the largest double, so finite
    // input alone is not enough for a result.
    EXPECT_FALSE(page_rect_to_display(flat, {{{1e308, 0}, {1, 1}, {1, 1}, {1, 1}}}))
        << "a fraction that overflows";
}

TEST(ProtectionPermissions, Table) {
    struct Case {
        PermissionChoices choices;
        std::uint32_t bits;
    };
    // While the first field is false the other choices are ignored and every bit is set, as the
    // second row shows. Once it is true, the result is the OR of what the separate choices grant,
    // starting from 0.
    const Case cases[] = {
        {{false, 0, 0, false, false}, 0xFFFFFFFFu},
        {{false, 2, 4, true, true}, 0xFFFFFFFFu},
        {{true, 0, 0, false, false}, 0},
        {{true, 1, 1, false, false}, 0x404},
        {{true, 2, 4, true, false}, 0x804 | 0x128 | 0x210},
        {{true, 0, 2, false, true}, 0x100 | 0x200},
        {{true, 0, 3, false, false}, 0x120},
        {{true, 9, 9, false, false}, 0},  // out of range grants nothing
    };
    for (const Case& c : cases) EXPECT_EQ(protection_permissions(c.choices), c.bits);
}

TEST(Clock, PartsSecondsAndSigningTime) {
    Clock clock;
    clock.now = [] { return std::int64_t{951'782'400 + 3661}; };  // 2000-02-29 01:01:01 UTC
    // The offset is in seconds and is added to UTC: 01:01:01 less two hours is 23:01:01 on the day
    // before, and the signing time ends in -02'00'.
    clock.utc_offset = [] { return std::int64_t{-7200}; };
    EXPECT_EQ(clock.now_parts(), (DateTimeParts{2000, 2, 28, 23, 1, 1}));
    EXPECT_EQ(clock.signing_time(), "D:20000228230101-02'00'");

    clock.utc_offset = [] { return std::int64_t{1} << 62; };  // kept within a day
    // One day is the most that is added: 29 February 01:01:01 plus 86400 seconds is 1 March
    // 01:01:01.
    EXPECT_EQ(clock.now_parts(), (DateTimeParts{2000, 3, 1, 1, 1, 1}));

    clock.now = [] { return std::int64_t{-86'400 * 366}; };  // 1969
    clock.utc_offset = [] { return std::int64_t{0}; };
    EXPECT_EQ(clock.now_parts(), DateTimeParts{});
    EXPECT_EQ(clock.now_seconds(), 0);
    // The fallback for times before 1970 belongs to Clock; civil_parts itself accepts negative
    // seconds, and -1 is the last second before the epoch.
    EXPECT_EQ(civil_parts(-1), (DateTimeParts{1969, 12, 31, 23, 59, 59}));
    clock.now = [] { return INT64_MIN; };
    EXPECT_EQ(clock.now_parts(), DateTimeParts{});

    Clock system;  // no supplied clock: the system's
    EXPECT_GT(system.now_seconds(), 1'600'000'000);
}

TEST(Texts, LabelsAndErrors) {
    // This literal has to change together with the version, or the test fails.
    EXPECT_EQ(version(), "0.10.4");
    EXPECT_EQ(annotation_subtype_label("Ink"), "Pencil");
    EXPECT_EQ(annotation_subtype_label("FileAttachment"), "File Attachment");
    EXPECT_EQ(annotation_subtype_label("Highlight"), "Highlight");
    EXPECT_EQ(annotation_subtype_label("Widget"), "Widget");

    // The phrase is set into the middle of a fixed sentence, so callers pass words that read on
    // after "don't allow".
    EXPECT_EQ(Error::not_permitted("splitting the document").to_string(),
              "the document's security settings don't allow splitting the document; open it with "
              "the owner password to make this change");
    EXPECT_EQ(Error::not_editable("broken").to_string(), "this document can't be edited: broken");
    EXPECT_EQ(Error::unsupported_file_type("a.zip").to_string(),
              "a.zip: this file type can't be converted; use a PDF, an image or a .txt file");
    EXPECT_EQ(Error::message("as it is").to_string(), "as it is");
    EXPECT_EQ(fmt::format("{}", Error::nothing_to_undo()), "nothing to undo");
}

}  // namespace
}  // namespace folionix::engine
