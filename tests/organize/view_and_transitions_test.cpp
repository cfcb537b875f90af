/*
 * Checks how viewer settings and page transitions are turned into PDF dictionary entries, and
 * viewer settings back into a record. The viewer tests change the catalog of an OutlineDoc, call
 * read_view_settings or write_view_settings, and compare the record or the raw entries. The
 * transition tests pass zero-based page indices to set_page_transitions and then look at the page
 * dictionaries, or compare the written document before and after a refusal. Tests share no
 * document, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cos/text_string.hpp"
#include "organize/page_transitions.hpp"
#include "organize/view_settings.hpp"
#include "outline_fixtures.hpp"

namespace folionix::organize {
namespace {

using testing::name;
using testing::OutlineDoc;
using M = Magnification::Kind;

// Returns a copy of object 2, the fixture's catalog. A copy taken before a write does not show
// that write, so the tests call this again after each one.
cos::Dictionary catalog_of(const OutlineDoc& doc) {
    return testing::dict_of(doc.b.doc, cos::ObjectId{2, 0});
}

TEST(ViewSettings, OpeningDestinationsRead) {
    struct Case {
        const char* what;
        // A function rather than a value, because the page references in the action come from the
        // document that the loop creates for the case.
        std::function<cos::Object(const OutlineDoc&)> action;
        std::uint64_t page;
        Magnification magnification;
    };
    const auto page = [](const OutlineDoc& d, std::size_t i) { return cos::Object(d.pages[i]); };
    const std::vector<Case> cases = {
        {"XYZ near 1",
         [&](auto& d) {
             // A zoom this close to 1 must read as ActualSize, not as a percentage of about 100.
             return cos::Array{page(d, 1), name("XYZ"), 0, 792, 1.0000001};
         },
         1,
         {M::ActualSize}},
        {"XYZ zoom 0",
         [&](auto& d) {
             // In an XYZ destination a zoom of 0 means the same as null, keep the current zoom, so
             // the magnification stays at its default.
             return cos::Array{page(d, 0), name("XYZ"), 0, 792, 0};
         },
         0,
         {}},
        {"XYZ nulls",
         [&](auto& d) {
             // The page is still read when position and zoom are null, hence page 2 with the
             // default magnification.
             return cos::Array{page(d, 2), name("XYZ"), cos::Null{}, cos::Null{}, cos::Null{}};
         },
         2,
         {}},
        {"XYZ 1.5",
         [&](auto& d) {
             // The file holds a factor and the record a percentage: 1.5 becomes 150.
             return cos::Array{page(d, 0), name("XYZ"), 0, 0, 1.5};
         },
         0,
         {M::Percent, 150}},
        {"FitR",
         [&](auto& d) { return cos::Array{page(d, 0), name("FitR"), 0, 0, 100, 100}; },
         0,
         {}},
        {"FitBH",
         [&](auto& d) {
             // The record has no place for the coordinate 500; only the kind of fit is kept.
             return cos::Array{page(d, 1), name("FitBH"), 500};
         },
         1,
         {M::FitVisible}},
        {"integer page unchecked",
         [](auto&) {
             // Reading does not compare a page number with the page count. The writing tests below
             // depend on this, since they need a record that holds page 7.
             return cos::Array{7, name("Fit")};
         },
         7,
         {M::FitPage}},
        {"GoTo action",
         [&](auto& d) {
             // The D entry of a GoTo action is read just like a destination placed directly in
             // OpenAction.
             return cos::Dictionary{{"S", name("GoTo")},
                                    {"D", cos::Array{page(d, 2), name("FitH"), 3}}};
         },
         2,
         {M::FitWidth}},
        {"GoTo to a name",
         [](auto&) {
             return cos::Dictionary{{"S", name("GoTo")}, {"D", cos::Object::string("x")}};
         },
         0,
         {}},
        {"script",
         [](auto&) {
             // A script names no page, so the record keeps its default opening.
             return cos::Dictionary{{"S", name("JavaScript")}, {"JS", cos::Object::string("1")}};
         },
         0,
         {}},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        doc.set_catalog("OpenAction", c.action(doc));
        const ViewSettings read = read_view_settings(doc.b.doc);
        EXPECT_EQ(read.open_page, c.page) << c.what;
        EXPECT_EQ(read.magnification, c.magnification) << c.what;
    }
}

TEST(ViewSettings, WritingExpressesTheRecordAndKeepsWhatItDoesNotOwn) {
    OutlineDoc doc;
    // The record has no field for PrintScaling, so it must survive. FitWindow and Direction belong
    // to the record, and as the settings below leave them at their defaults, writing removes them.
    doc.set_catalog("ViewerPreferences", cos::Dictionary{{"PrintScaling", name("None")},
                                                         {"FitWindow", true},
                                                         {"Direction", name("L2R")}});
    ViewSettings settings;
    // Full screen and the page mode compete for the single PageMode entry. Full screen wins, so
    // UseOutlines is not stored.
    settings.full_screen = true;
    settings.page_mode = PageMode::UseOutlines;
    settings.page_layout = PageLayout::TwoColumnRight;
    settings.language = "  en-US ";
    settings.center_window = true;
    settings.magnification = {M::Percent, 10000};
    settings.open_page = 2;
    ASSERT_TRUE(write_view_settings(doc.b.doc, settings));
    const cos::Dictionary catalog = catalog_of(doc);
    EXPECT_EQ(catalog.get_name("PageMode"), "FullScreen");
    EXPECT_EQ(catalog.get_name("PageLayout"), "TwoColumnRight");
    EXPECT_EQ(*catalog.get("Lang"), cos::Object(cos::text_string("en-US")));
    EXPECT_EQ(*catalog.get("ViewerPreferences"),
              cos::Object(cos::Dictionary{{"PrintScaling", name("None")}, {"CenterWindow", true}}));
    EXPECT_EQ(*catalog.get("OpenAction"),
              cos::Object(cos::Array{cos::Object(doc.pages[2]), name("XYZ"), cos::Null{},
                                     cos::Null{}, 64.0}));
    // Reading back differs from what was written in three fields: the page mode lost to full
    // screen, the language without its surrounding spaces, and the zoom cut from 10000 to 6400
    // percent.
    ViewSettings expected = settings;
    expected.page_mode = PageMode::UseNone;
    expected.language = "en-US";
    expected.magnification = {M::Percent, 6400};
    EXPECT_EQ(read_view_settings(doc.b.doc), expected);

    // Writing a default record over the same document removes the entries written above, and
    // CenterWindow too, but PrintScaling stays as it was.
    ASSERT_TRUE(write_view_settings(doc.b.doc, ViewSettings{}));
    const cos::Dictionary cleared = catalog_of(doc);
    for (const char* key : {"PageMode", "PageLayout", "Lang", "OpenAction"})
        EXPECT_FALSE(cleared.contains_key(key)) << key;
    EXPECT_EQ(*cleared.get("ViewerPreferences"),
              cos::Object(cos::Dictionary{{"PrintScaling", name("None")}}));
}

TEST(ViewSettings, ZoomIsKeptWithinOneToSixThousandFourHundredPercent) {
    const std::vector<std::pair<double, double>> cases = {{125, 1.25}, {10000, 64}, {0.5, 0.01}};
    for (const auto& [percent, zoom] : cases) {
        OutlineDoc doc;
        ViewSettings settings;
        settings.magnification = {M::Percent, percent};
        ASSERT_TRUE(write_view_settings(doc.b.doc, settings));
        const cos::Dictionary catalog = catalog_of(doc);
        const cos::Array* dest = catalog.get("OpenAction")->as_array();
        ASSERT_TRUE(dest);
        // Index 4 is the zoom, after the page, the name XYZ, left and top. 125 percent gives 1.25,
        // 10000 is cut to 6400 and gives 64, and 0.5 is raised to 1 and gives 0.01.
        EXPECT_EQ((*dest)[4].as_real(), zoom) << percent;
    }
}

// A record read and handed back unchanged must be writable and leave the opening action alone,
// whatever the action is; a changed opening replaces a go-to but never a script without cause.
TEST(ViewSettings, UnchangedOpeningKeepsOpenAction) {
    struct Case {
        const char* what;
        cos::Object action;
    };
    const cos::Object script =
        cos::Dictionary{{"S", name("JavaScript")}, {"JS", cos::Object::string("app.alert(1)")}};
    const std::vector<Case> cases = {
        {"page number beyond the pages", cos::Array{7, name("Fit")}},
        {"script, nothing asked", script},
        {"go-to to a name", cos::Dictionary{{"S", name("GoTo")}, {"D", cos::Object::string("x")}}},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        doc.set_catalog("OpenAction", c.action);
        ViewSettings settings = read_view_settings(doc.b.doc);
        // A change elsewhere in the record gives the write something to do, so the kept OpenAction
        // is not just the result of an identical record. In the first case it also shows that page
        // index 7 is not refused while the opening is unchanged.
        settings.language = "de";
        const auto written = write_view_settings(doc.b.doc, settings);
        ASSERT_TRUE(written) << c.what << ": " << written.error().to_string();
        EXPECT_EQ(*catalog_of(doc).get("OpenAction"), c.action) << c.what;
    }
    OutlineDoc doc;
    doc.set_catalog("OpenAction", script);
    // Asking for a fit is a changed opening, so here the script does give way to a destination on
    // the first page.
    ViewSettings fit;
    fit.magnification = {M::FitPage};
    ASSERT_TRUE(write_view_settings(doc.b.doc, fit));
    EXPECT_EQ(*catalog_of(doc).get("OpenAction"),
              cos::Object(cos::Array{cos::Object(doc.pages[0]), name("Fit")}));

    OutlineDoc beyond;
    beyond.set_catalog("OpenAction", cos::Array{7, name("Fit")});
    ViewSettings other = read_view_settings(beyond.b.doc);
    // A new magnification means the destination has to be built again, and now the page is
    // checked. The index 7 is refused, and the message counts from one, so it says page 8.
    other.magnification = {M::FitWidth};
    const auto refused = write_view_settings(beyond.b.doc, other);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "page 8 does not exist");
}

TEST(ViewSettings, RepeatedKeysAreRemovedWhole) {
    OutlineDoc doc;
    cos::Object catalog = doc.b.doc.get_object(2)->clone();
    // Appending to entries() puts the same key in twice. If the write removed just the first copy,
    // contains_key would still find TwoPageLeft.
    catalog.as_dict()->entries().push_back({"PageLayout", name("OneColumn")});
    catalog.as_dict()->entries().push_back({"PageLayout", name("TwoPageLeft")});
    doc.b.doc.replace_object(2, 0, std::move(catalog));
    ASSERT_TRUE(write_view_settings(doc.b.doc, ViewSettings{}));
    EXPECT_FALSE(catalog_of(doc).contains_key("PageLayout"));
}

TEST(ViewSettings, DocumentTitlePreference) {
    OutlineDoc doc;
    // The preference is an indirect object holding true. read_view_settings reports false for such
    // a reference, while shows_document_title follows it and reports true; the test pins down both
    // answers.
    const cos::ObjectId yes = doc.b.add(cos::Object(true));
    doc.set_catalog("ViewerPreferences", cos::Dictionary{{"DisplayDocTitle", yes}});
    EXPECT_FALSE(read_view_settings(doc.b.doc).display_doc_title);
    EXPECT_TRUE(shows_document_title(doc.b.doc));
}

TEST(PageTransitions, DictionariesWritten) {
    struct Case {
        TransitionSettings settings;
        cos::Dictionary expected;
    };
    // Sets inward and horizontal for every style, so the expected dictionaries also show that
    // these two flags add no Dm or M entry to Fly, Wipe or Box.
    const auto base = [](std::string style) {
        TransitionSettings s;
        s.style = std::move(style);
        s.inward = true;
        s.horizontal = true;
        return s;
    };
    TransitionSettings split = base("Split");
    // With both flags off, Split must spell them out as Dm V and M O.
    split.horizontal = false;
    split.inward = false;
    split.duration = 2.5;
    TransitionSettings fly0 = base("Fly");
    // Direction 0 and no direction are different for Fly: 0 writes no Di entry, while an unset
    // direction writes the name None.
    fly0.direction = 0;
    TransitionSettings wipe = base("Wipe");
    wipe.direction = 315;
    TransitionSettings box = base("Box");
    // Box takes no direction, so the 90 must not show up as Di.
    box.direction = 90;
    // The setting is a float and is widened when written, so the expected value is the double made
    // from 0.1f, which is not equal to the double 0.1.
    box.duration = 0.1f;
    TransitionSettings fly = base("Fly");
    fly.direction = 270;
    fly.fly_scale = 0.5;
    fly.fly_opaque = true;
    const cos::Object T = name("Trans");
    const std::vector<Case> cases = {
        {base("Fly"), {{"Type", T}, {"S", name("Fly")}, {"Di", name("None")}}},
        {fly0, {{"Type", T}, {"S", name("Fly")}}},
        {split,
         {{"Type", T}, {"S", name("Split")}, {"D", 2.5}, {"Dm", name("V")}, {"M", name("O")}}},
        {wipe, {{"Type", T}, {"S", name("Wipe")}, {"Di", 315}}},
        {box, {{"Type", T}, {"S", name("Box")}, {"D", static_cast<double>(0.1f)}}},
        {fly, {{"Type", T}, {"S", name("Fly")}, {"Di", 270}, {"SS", 0.5}, {"B", true}}},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        // The same page is named twice; that is accepted, and the page must end up with the one
        // expected Trans dictionary.
        ASSERT_TRUE(set_page_transitions(doc.b.doc, {1, 1}, c.settings));
        const cos::Dictionary page = doc.item(doc.pages[1]);
        EXPECT_EQ(*page.get("Trans"), cos::Object(c.expected)) << *c.settings.style;
        EXPECT_FALSE(page.contains_key("Dur"));
    }
}

TEST(PageTransitions, RefusalsLeaveEveryPageAsItWas) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a bare test for less than zero would let it through;
    // infinity would pass such a test as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // Applied to settings that are otherwise valid with the style Wipe, so the expected text
        // belongs to the one thing changed.
        std::function<void(TransitionSettings&)> change;
        std::vector<std::uint64_t> pages;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[](auto& s) { s.style = "wipe"; },
         {0},
         "unknown transition style \"wipe\"; one of Split, Blinds, Box, Wipe, Dissolve, Glitter, "
         "R, Fly, Push, Cover, Uncover, Fade"},
        {[](auto& s) { s.style = "a\"b\\\n"; },
         {0},
         "unknown transition style \"a\\\"b\\\\\\n\"; one of Split, Blinds, Box, Wipe, Dissolve, "
         "Glitter, R, Fly, Push, Cover, Uncover, Fade"},
        // Format and separator characters, marks and private-use code points would not show,
        // or would join the quote; a visible letter beyond ASCII shows as itself.
        {[](auto& s) { s.style = "Wipe\u200B\u0301\u2028\uE000\u00E9"; },
         {0},
         "unknown transition style \"Wipe\\u{200b}\\u{301}\\u{2028}\\u{e000}\u00E9\"; one of "
         "Split, Blinds, Box, Wipe, Dissolve, Glitter, R, Fly, Push, Cover, Uncover, Fade"},
        {[](auto& s) { s.duration = -1; },
         {0},
         "the transition duration must be zero or more seconds"},
        {[&](auto& s) { s.duration = inf; },
         {0},
         "the transition duration must be zero or more seconds"},
        {[&](auto& s) { s.duration = nan; },
         {0},
         "the transition duration must be zero or more seconds"},
        {[](auto& s) { s.direction = 45; },
         {0},
         "the direction must be one of [0, 90, 180, 270, 315] degrees"},
        {[](auto& s) { s.fly_scale = 0; }, {0}, "the Fly scale must be more than zero"},
        {[](auto& s) {
             // Without a style there is no transition to write, yet the display time is still
             // checked.
             s.style.reset();
             s.display_time = -1;
         },
         {0},
         "the display time must be zero or more seconds"},
        {[](auto&) {}, {0, 5}, "page 6 does not exist"},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        TransitionSettings settings;
        settings.style = "Wipe";
        c.change(settings);
        // Comparing the whole written document shows that nothing was changed before the refusal.
        // With pages {0, 5}, page 0 exists, so it would already carry a transition if pages were
        // checked and changed one by one.
        const auto before = testing::written(doc.b.doc);
        const auto result = set_page_transitions(doc.b.doc, c.pages, settings);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error().to_string(), c.text);
        EXPECT_EQ(testing::written(doc.b.doc), before) << c.text;
    }
}

TEST(PageTransitions, NoStyleRemovesEveryCopyAndDisplayTimeStays) {
    OutlineDoc doc;
    cos::Dictionary page = doc.item(doc.pages[0]);
    // Two Trans entries under one key; removing just the first would leave the Box transition in
    // force.
    page.entries().push_back({"Trans", cos::Dictionary{{"S", name("R")}}});
    page.entries().push_back({"Trans", cos::Dictionary{{"S", name("Box")}}});
    page.set("Dur", 3);
    page.set("Rotate", 90);
    doc.b.doc.replace_object(doc.pages[0].number, 0, page);
    ASSERT_TRUE(set_page_transitions(doc.b.doc, {0}, TransitionSettings{}));
    // With neither style nor display time set, both Trans copies and Dur are gone, while Rotate is
    // left alone.
    EXPECT_EQ(doc.item(doc.pages[0]), (cos::Dictionary{{"Type", name("Page")}, {"Rotate", 90}}));

    TransitionSettings timed;
    // Negative zero equals zero in comparisons, so it counts as zero or more and is accepted for
    // both times.
    timed.display_time = -0.0f;
    timed.duration = -0.0f;
    timed.style = "Dissolve";
    ASSERT_TRUE(set_page_transitions(doc.b.doc, {2}, timed));
    EXPECT_EQ(doc.item(doc.pages[2]).get("Dur")->as_real(), 0.0);
}

}  // namespace
}  // namespace folionix::organize
