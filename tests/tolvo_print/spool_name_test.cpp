#include "tolvo/print/spool_file_name.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tolvo/print/media.hpp"
#include "tolvo/print/printers.hpp"

namespace folionix::tolvo_print {
namespace {

TEST(SpoolFileName, SafeNamesForTheQueue) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Report.PDF", "Report.pdf"}, {"report.Pdf", "report.Pdf.pdf"},
        {"a/b:c*?", "a_b_c__.pdf"},   {std::string(150, 'x'), std::string(100, 'x') + ".pdf"},
        {"...", "Print.pdf"},         {"", "Print.pdf"},
        {"con", "_con.pdf"},          {"COM1.txt", "_COM1.txt.pdf"},
        {"COM10", "COM10.pdf"},       {"Caf\u00e9 (2).pdf", "Caf\u00e9 (2).pdf"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(spool_file_name(title), name) << title;
}

TEST(PrinterMedia, TheJobsPaperWithinAQuarterMillimetre) {
    const std::vector<MediaSize> sizes = {{"iso_a5", 14817, 20990},
                                          {"a4_wide", 21026, 29704},
                                          {"iso_a4", 20990, 29704, 423, 0, 100, 0}};
    // 595.28 x 841.89 pt is 21000 x 29700: 251 µm off the second entry, 100 µm off the third.
    const auto a4 = choose_media(sizes, 841.89, 595.28);
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->name, "iso_a4");
    EXPECT_NEAR(imageable_margin(*a4), 423 * 72.0 / 2540, 1e-9);
    const std::vector<MediaSize> near = {{"edge", 21025, 29700}};
    EXPECT_TRUE(choose_media(near, 595.28, 841.89)) << "250 µm is the same paper";
    EXPECT_FALSE(choose_media(sizes, 612, 792));
}

TEST(PrinterPreferences, RefusesWhatIsNoName) {
    EXPECT_EQ(open_printer_preferences("").error().text, "not a printer name");
    EXPECT_EQ(open_printer_preferences("a\"b").error().text, "not a printer name");
}

// Without the desktop's printer settings program the click says so at once, in those words.
TEST(PrinterPreferences, AMissingSettingsProgramIsNamed) {
    const char* path = std::getenv("PATH");
    const std::string kept = path ? path : "";
    setenv("PATH", "/nonexistent-folder", 1);
    const auto opened = open_printer_preferences("Office");
    setenv("PATH", kept.c_str(), 1);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().text,
              "the printer's preferences could not be opened: the printer settings program "
              "(system-config-printer) is not installed");
}

}  // namespace
}  // namespace folionix::tolvo_print
