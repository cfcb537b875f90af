/*
 * Checks the steps around handing a job to a printer: a title becomes a file name, a page size in
 * points is matched to one of the printer's media entries, and the printer's settings dialog is
 * opened. The naming and media tests are plain tables of input and expected result. The
 * preferences tests swap PATH for a folder they control, so what is installed on the machine plays
 * no part, and put it back before asserting.
 */
#include "tolvo/print/spool_file_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tolvo/print/media.hpp"
#include "tolvo/print/printers.hpp"
#include "support/temp_path.hpp"

namespace folionix::tolvo_print {
namespace {

// The ending .PDF is replaced, but .Pdf is kept and gets .pdf behind it. A title is cut to 100
// characters before the ending, and one with nothing usable becomes Print. Device names are caught
// in either case and before a dot, so COM1.txt gets a "_" while COM10 does not. A replaced
// character gives one "_" however many bytes it has, as the euro sign shows, and so does the stray
// byte 0xff.
TEST(SpoolFileName, SafeNamesForTheQueue) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Report.PDF", "Report.pdf"}, {"report.Pdf", "report.Pdf.pdf"},
        {"a/b:c*?", "a_b_c__.pdf"},   {std::string(150, 'x'), std::string(100, 'x') + ".pdf"},
        {"...", "Print.pdf"},         {"", "Print.pdf"},
        {"con", "_con.pdf"},          {"COM1.txt", "_COM1.txt.pdf"},
        {"COM10", "COM10.pdf"},       {"Caf\u00e9 (2).pdf", "Caf\u00e9 (2).pdf"},
        // Letters and numbers of every script stay, any other mark becomes "_".
        {"\u00b5 \u00aa \u00b2 \u216b \u4e2d\u6587 \u0661",
         "\u00b5 \u00aa \u00b2 \u216b \u4e2d\u6587 \u0661.pdf"},
        {"Price \u20ac5 \u2013 Bob\u2019s", "Price _5 _ Bob_s.pdf"},
        {"x\xff\u00d7y", "x__y.pdf"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(spool_file_name(title), name) << title;
}

TEST(PrinterMedia, TheJobsPaperWithinAQuarterMillimetre) {
    // Sizes are in hundredths of a millimetre while jobs are in points, so a side converts as
    // points * 2540 / 72.
    const std::vector<MediaSize> sizes = {{"iso_a5", 14817, 20990},
                                          {"a4_wide", 21026, 29704},
                                          {"iso_a4", 20990, 29704, 423, 0, 100, 0}};
    // 595.28 x 841.89 pt is 21000 x 29700: 251 µm off the second entry, 100 µm off the third.
    const auto a4 = choose_media(sizes, 841.89, 595.28);
    // The job's sides were passed as 841.89 by 595.28 and the entry is 20990 by 29704: a size
    // matches in either orientation.
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->name, "iso_a4");
    // The margin is the largest of the entry's last four values, 423, which is about 11.99 pt.
    EXPECT_NEAR(imageable_margin(*a4), 423 * 72.0 / 2540, 1e-9);
    const std::vector<MediaSize> near = {{"edge", 21025, 29700}};
    EXPECT_TRUE(choose_media(near, 595.28, 841.89)) << "250 µm is the same paper";
    EXPECT_FALSE(choose_media(sizes, 612, 792));
}

// Among entries of the job's size: a standard name shown to people first, then a public media
// name, then the nearest; ties keep the printer's order.
TEST(PrinterMedia, EntriesOfTheSizeAreOrderedByShownNameThenPublicNameThenNearness) {
    // A null display leaves display_name unset, which is how an entry without a shown name is
    // described.
    const auto shown = [](std::string name, int width, int length, const char* display) {
        MediaSize size{std::move(name), width, length};
        if (display != nullptr) size.display_name = display;
        return size;
    };
    struct Case {
        const char* what;
        std::vector<MediaSize> sizes;
        double width, height;
        const char* chosen;  // nullptr: none
    };
    // In the first row A4.Plain wins although it is 10 units off on both sides and the other entry
    // is exact, because "Office paper" is no standard name. In the turned row both names are
    // public, so the exact 29700 by 21000 beats the entry that is 10 off. A custom_ name doesn't
    // count as public, which leaves nearness to decide between the two cards. The 0 by 0 entry
    // equals its request and is still refused.
    const std::vector<Case> cases = {
        {"the shown name wins over a public name and nearness",
         {shown("iso_a4_210x297mm", 21000, 29700, "Office paper"),
          shown("A4.Plain", 20990, 29710, "a4 (plain)")},
         595.28, 841.89, "A4.Plain"},
        {"a name going on with a letter is another paper's",
         {shown("A4x", 21000, 29700, "A4x"), shown("iso_a4_210x297mm", 20990, 29710, nullptr)},
         595.28, 841.89, "iso_a4_210x297mm"},
        {"a public name wins over the nearer driver's own",
         {shown("A4", 21000, 29700, nullptr), shown("iso_a4_210x297mm", 20990, 29710, nullptr)},
         595.28, 841.89, "iso_a4_210x297mm"},
        {"then the nearer, turned either way",
         {shown("iso_a4_210x297mm", 20990, 29710, nullptr),
          shown("om_a4-lfe_210x297mm", 29700, 21000, nullptr)},
         841.89, 595.28, "om_a4-lfe_210x297mm"},
        {"ties keep the printer's order",
         {shown("Letter", 21590, 27940, "Letter"), shown("LetterSmall", 21590, 27940, "Letter")},
         612, 792, "Letter"},
        {"a paper of no standard size is chosen by nearness alone",
         {shown("custom_a_100x100mm", 10010, 10000, "Card"),
          shown("custom_b_100x100mm", 10000, 10000, "Card")},
         283.46, 283.46, "custom_b_100x100mm"},
        {"no side of 0", {shown("x", 0, 0, nullptr)}, 0, 0, nullptr},
        {"no side past 200 inches", {shown("roll", 91440, 1000000, nullptr)}, 2592, 14401, nullptr},
        {"no side that is not a number", {shown("iso_a4_210x297mm", 21000, 29700, nullptr)},
         std::nan(""), 841.89, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chosen = choose_media(c.sizes, c.width, c.height);
        if (c.chosen == nullptr) {
            EXPECT_FALSE(chosen);
            continue;
        }
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name, c.chosen);
    }
}

// A name matches when it starts with one of the given names, in either case, and then ends or goes
// on with something other than a letter or digit: "Letter-Plain" does, "Letter2" doesn't. An empty
// list matches nothing.
TEST(PrinterMedia, ShownNamesAndPublicNames) {
    const std::string_view letter[] = {"Letter", "US Letter"};
    EXPECT_TRUE(media_name_matches("letter", letter));
    EXPECT_TRUE(media_name_matches("US LETTER (borderless)", letter));
    EXPECT_TRUE(media_name_matches("Letter-Plain", letter));
    EXPECT_FALSE(media_name_matches("LetterSmall", letter));
    EXPECT_FALSE(media_name_matches("Letter\u00e9", letter)) << "a letter of another script";
    EXPECT_FALSE(media_name_matches("Letter2", letter));
    EXPECT_FALSE(media_name_matches("Lette", letter));
    EXPECT_FALSE(media_name_matches("Letter", {}));

    for (const char* name : {"iso_a4_210x297mm", "na_letter_8.5x11in", "om_small-photo_100x150mm",
                             "iso_a4_210x297mm_borderless"})
        EXPECT_TRUE(is_keyword_media_name(name)) << name;
    // Each of these breaks one part of the form: no size, an empty first part, no unit, upper
    // case, or the custom prefix.
    for (const char* name : {"A4", "Letter", "custom_100x150mm_100x150mm", "iso_a4", "_a4_1x2mm",
                             "iso_a4_210x297", "ISO_a4_210x297mm"})
        EXPECT_FALSE(is_keyword_media_name(name)) << name;
}

// The name is later passed on inside single quotes, as the last test shows, so a quote within it
// would end the text early.
TEST(PrinterPreferences, RefusesWhatIsNoName) {
    EXPECT_EQ(open_printer_preferences("").error().text, "not a printer name");
    EXPECT_EQ(open_printer_preferences("a\"b").error().text, "not a printer name");
    EXPECT_EQ(open_printer_preferences("a'b").error().text, "not a printer name");
}

// Without the desktop's printer settings program the click says so at once, in those words.
TEST(PrinterPreferences, AMissingSettingsProgramIsNamed) {
    const char* path = std::getenv("PATH");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = path ? path : "";
    setenv("PATH", "/nonexistent-folder", 1);
    const auto opened = open_printer_preferences("Office");
    setenv("PATH", kept.c_str(), 1);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().text,
              "the printer's preferences could not be opened: the printer settings program "
              "(system-config-printer) is not installed");
}

// The settings program opens a printer's dialog only through its session service: the click
// asks it by the session bus tool and says what the tool said when the service doesn't answer.
TEST(PrinterPreferences, TheSettingsServiceIsAskedForThePrintersDialog) {
    namespace fs = std::filesystem;
    struct Case {
        const char* gdbus;  // the stand-in tool's script; none: not installed
        const char* error;  // none: the dialog opened
    };
    const Case cases[] = {
        {"printf '%s\\n' \"$@\" > \"${0%/*}/asked\"", nullptr},
        {"echo 'Error connecting: no session bus' >&2; exit 1",
         "the printer's preferences could not be opened: the printer settings program did not "
         "answer (Error connecting: no session bus)"},
        {nullptr,
         "the printer's preferences could not be opened: the session bus tool (gdbus) is not "
         "installed"},
    };
    const char* path = std::getenv("PATH");
    const std::string kept = path ? path : "";
    for (const Case& c : cases) {
        const fs::path folder = testing::unique_temp_path("preferences");
        fs::create_directories(folder);
        // The temporary stream is closed at the end of its statement, so the script is complete
        // before it is made executable and run.
        const auto tool = [&](const char* name, const std::string& body) {
            std::ofstream(folder / name) << "#!/bin/sh\n" << body << "\n";
            fs::permissions(folder / name, fs::perms::owner_all);
        };
        // With this program found, the outcome depends on gdbus; without it the call would stop at
        // the error tested above.
        tool("system-config-printer", "exit 0");
        if (c.gdbus != nullptr)
            tool("gdbus", c.gdbus);
        // The stand-ins need only their shell's own commands.
        setenv("PATH", folder.c_str(), 1);
        const auto opened = open_printer_preferences("Office");
        setenv("PATH", kept.c_str(), 1);
        if (c.error == nullptr) {
            ASSERT_TRUE(opened) << opened.error().text;
            std::stringstream asked;
            asked << std::ifstream(folder / "asked").rdbuf();
            // The last two lines are the method's own arguments in GVariant text, where the quotes
            // make Office a string.
            EXPECT_EQ(asked.str(),
                      "call\n--session\n--timeout\n25\n--dest\norg.fedoraproject.Config.Printing\n"
                      "--object-path\n/org/fedoraproject/Config/Printing\n--method\n"
                      "org.fedoraproject.Config.Printing.PrinterPropertiesDialog\nuint32 0\n'Office'\n");
        } else {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error().text, c.error);
        }
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace folionix::tolvo_print
