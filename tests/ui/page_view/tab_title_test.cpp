#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_display_menu.hpp"
#include "ui/canvas/tab_title.hpp"

namespace folionix::ui {
namespace {

TEST(TabTitle, LongTitlesAreCutByCharacters) {
    const std::string exact(28, 'a');
    EXPECT_EQ(shorten_tab_title(exact), exact);
    EXPECT_EQ(shorten_tab_title(exact + "b"), std::string(27, 'a') + "\u2026");
    // Characters, not bytes: 28 two-byte letters stay whole.
    std::string umlauts;
    for (int i = 0; i < 28; ++i)
        umlauts += "\u00e4";
    EXPECT_EQ(shorten_tab_title(umlauts), umlauts);
    EXPECT_EQ(shorten_tab_title(umlauts + "x").size(), 27 * 2 + 3u);
    EXPECT_EQ(shorten_tab_title(""), "");

    const auto bytes = [](std::string_view text) { return float(text.size()); };
    EXPECT_EQ(tab_title_width(exact, bytes), 28 + 64);
    EXPECT_EQ(tab_title_width(exact + "b", bytes), 27 + 3 + 64);
    // An Arabic title is measured joined, as the strip draws it: each of these two-byte letters
    // becomes a three-byte joined form.
    const std::string arabic = "\u0643\u062a\u0627\u0628";
    EXPECT_EQ(tab_title_width(arabic, bytes), 4 * 3 + 64);
}

TEST(TabTitle, SnapshotsSayWhichVersionTheyShowBesideTheDocumentsOwnTitle) {
    const SnapshotSource revision{"report.pdf", 3, true};
    const SnapshotSource signed_version{"report.pdf", 2, false};
    struct Case {
        std::string title;
        std::string name;
        const SnapshotSource* snapshot;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Annual report", "report.pdf", nullptr, "Annual report"},
        {"report.pdf", "report.pdf", nullptr, "report.pdf"},
        {"Annual report", "report.pdf", &revision, "Annual report (revision 3)"},
        {"Annual report", "report (signed version).pdf", &signed_version,
         "Annual report (signed version)"},
        // Without a title of its own the snapshot document's name already tells the version.
        {"report (signed version).pdf", "report (signed version).pdf", &signed_version,
         "report (signed version).pdf"},
        {"report.pdf", "report.pdf", &revision, "report.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tab_title_for(c.title, c.name, c.snapshot), c.shown) << c.title;
}

TEST(TabTitle, ALongTitleIsCutBeforeTheVersionItShows) {
    const std::string long_title(40, 'a');
    EXPECT_EQ(shorten_tab_title(long_title + " (revision 12)"),
              std::string(27, 'a') + "\u2026 (revision 12)");
    EXPECT_EQ(shorten_tab_title(long_title + " (signed version)"),
              std::string(27, 'a') + "\u2026 (signed version)");
    // A snapshot without a title shows its file name, the version before the extension, so a
    // long name's revision and signed-version tabs still differ from the live tab's.
    const std::string long_name = "Quarterly report of the regional office";
    EXPECT_EQ(shorten_tab_title(long_name + " (revision 2).pdf"),
              long_name.substr(0, 27) + "\u2026 (revision 2).pdf");
    EXPECT_EQ(shorten_tab_title(long_name + " (signed version).pdf"),
              long_name.substr(0, 27) + "\u2026 (signed version).pdf");
    EXPECT_EQ(shorten_tab_title(long_name + ".pdf"), long_name.substr(0, 27) + "\u2026");
    EXPECT_EQ(tab_version_suffix_size("Notes (draft).pdf"), 0u);
    // Only a revision number counts as a version: other brackets are the title's own.
    EXPECT_EQ(tab_version_suffix_size("Notes (revision B)"), 0u);
    EXPECT_EQ(tab_version_suffix_size("Notes (revision 3)"), 13u);
}

TEST(TabTitle, ControlAndBidiCharactersNeitherBreakNorReorderTheTitle) {
    const SnapshotSource revision{"report.pdf", 3, true};
    struct Case {
        std::string title;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Annual\nreport", "Annual report"},
        {"Annual\r\n\treport\n", "Annual report"},
        {"bidi \u202Eevil.pdf", "bidi evil.pdf"},
        {"\u2067isolated\u2069 \u200Fmark", "isolated mark"},
        {std::string("before\0after", 12), "beforeafter"},
        {"bell\x07 and \xC2\x85next", "bell and next"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tab_title_for(c.title, "report.pdf", nullptr), c.shown) << c.title;
        EXPECT_EQ(tab_title_for(c.title, "report.pdf", &revision), c.shown + " (revision 3)");
    }
}

TEST(PageDisplayMenu, ItemsMirrorTheTab) {
    DocumentTab tab;
    tab.two_page = false;
    const auto items = chrome::page_display_items(tab);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].label, "Single page");
    EXPECT_TRUE(items[1].selected);
    EXPECT_FALSE(items[2].selected);
    EXPECT_FALSE(items[4].enabled);
}

}  // namespace
}  // namespace folionix::ui
