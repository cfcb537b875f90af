#include "tolvo/print/spool_file_name.hpp"

#include <gtest/gtest.h>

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
    EXPECT_EQ(open_printer_preferences("a'b").error().text, "not a printer name");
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
        const auto tool = [&](const char* name, const std::string& body) {
            std::ofstream(folder / name) << "#!/bin/sh\n" << body << "\n";
            fs::permissions(folder / name, fs::perms::owner_all);
        };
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
