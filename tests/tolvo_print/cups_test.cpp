/*
 * Prints through a private CUPS server and checks both the result handed back and what the server
 * recorded or spooled. A test skips itself when cupsd is absent, then starts its server, adds
 * queues and only then calls the printing functions, since those look for the queues on that
 * server. Documents come from one helper that imposes four pages of a sample file onto two sheets.
 * Job attributes are read back after sending and pile up over the jobs of a test, so an expected
 * list depends on how many jobs went before it.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "cos/credentials.hpp"
#include "print/impose.hpp"
#include "print/print_document.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/private_cups.hpp"
#include "tolvo/print/driver_settings.hpp"
#include "tolvo/print/printers.hpp"
#include "tolvo/print/run_print_job.hpp"

namespace folionix::tolvo_print {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Four pages, two to a sheet, make a ready PDF of two sheets. The paper is given upright, yet the
// sheets come out lying: 612 x 792 here is 792 x 612 in the spooled file. A failed imposition
// marks the test as failed and returns no bytes.
Bytes two_up_of_pages_two_to_five(print::PaperDimensions paper = {612, 792}) {
    const Bytes source =
        testing::read_file_bytes(testing::kCorpus / "structure/page-labels-and-outlines.pdf");
    auto doc = cos::Document::open(cos::make_buffer(source), cos::Credentials{});
    EXPECT_TRUE(doc);
    print::Layout layout;
    layout.mode = print::MultipleMode{1, 2, 2};
    // Page indexes count from zero, so 1 to 4 are the document's pages two to five. The first test
    // relies on this order when it looks for "Potato 1" to "Potato 4" on the half sheets.
    layout.pages = {1, 2, 3, 4};
    layout.paper = paper;
    auto ready = print::impose(*doc, layout);
    EXPECT_TRUE(ready);
    return ready ? *ready : Bytes{};
}

using testing::job_attribute;

// Polls until the file exists and holds something. 200 tries with 50 ms between them give up after
// about ten seconds.
bool wait_for(const std::filesystem::path& file) {
    for (int i = 0; i < 200; ++i) {
        std::error_code ignored;
        // On an error, such as a file not yet there, file_size returns the largest value of its
        // type, which is also above zero. Without the check of the error code a missing file would
        // count as written.
        if (std::filesystem::file_size(file, ignored) > 0 && !ignored)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// One server passes through several states here, and the steps depend on their order: no default
// printer, then File as default, then one finished job, then a refused one, then a queue taken
// away.
TEST(PrintingThroughCups, ListsSpoolsAndRefuses) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_cupsd())
        GTEST_SKIP() << "cupsd is not installed";
    const testing::PrivateCups server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.add_standard_queues());

    // The list agrees with lpstat: three queues, no default yet, two-sided only where the
    // sample driver has its duplexer.
    const auto listed = list_printers();
    std::vector<std::string> names;
    for (const PrinterInfo& p : listed)
        names.push_back(p.name);
    // The order matters as well as the names: the checks below use index 0 for Duplex, 1 for File
    // and 2 for Plain.
    EXPECT_EQ(names, (std::vector<std::string>{"Duplex", "File", "Plain"}));
    const std::string lpstat =
        testing::command_output(fmt::format("CUPS_SERVER='{}' lpstat -p -d 2>&1", server.socket()));
    for (const std::string& name : names)
        EXPECT_NE(lpstat.find("printer " + name + " "), std::string::npos) << lpstat;
    EXPECT_NE(lpstat.find("no system default destination"), std::string::npos);
    // A shorter list must end the test here, because the next lines index three entries.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].two_sided, TwoSided::Yes);
    EXPECT_EQ(listed[2].two_sided, TwoSided::No);
    EXPECT_FALSE(listed[0].is_default || listed[1].is_default || listed[2].is_default);

    const Bytes ready = two_up_of_pages_two_to_five();
    PrintOptions options;
    options.title = "page-labels-and-outlines.pdf";
    // The options name no printer, so the job depends on a default, and the server has none until
    // the lpadmin call below.
    auto no_default = run_print_job(ready, options, {});
    ASSERT_FALSE(no_default);
    EXPECT_EQ(no_default.error().text, "there is no default printer; choose a printer");

    ASSERT_EQ(server.run("lpadmin -d File"), 0);
    const auto with_default = list_printers();
    EXPECT_TRUE(with_default[1].is_default);
    EXPECT_NE(testing::command_output(fmt::format("CUPS_SERVER='{}' lpstat -d", server.socket()))
                  .find("File"),
              std::string::npos);

    // Pages 2-5 two-up on Letter: two landscape sheets reach the queue's file unchanged.
    options.copies = 2;
    options.duplex = kDuplexLongEdge;
    std::vector<Progress> reports;
    // The options still name no printer; this job reaches File because that queue has just become
    // the default.
    auto sent = print::print_document(ready, options, [&](Progress p) { reports.push_back(p); });
    ASSERT_TRUE(sent) << sent.error().to_string();
    EXPECT_EQ(*sent, "spooled 2 sheet(s)");
    // Progress counts sheets, not pages or copies: four pages two-up are 2 sheets, and asking for
    // 2 copies does not raise the total to 4.
    EXPECT_EQ(reports, (std::vector<Progress>{{0, 2}, {2, 2}}));
    // Sending ends once the job is spooled, while the queue writes its file in its own time, so
    // the test has to wait before reading it.
    ASSERT_TRUE(wait_for(server.file_queue_output()));
    const Bytes printed = testing::read_file_bytes(server.file_queue_output());
    ASSERT_GE(printed.size(), 5u);
    EXPECT_EQ(std::string(printed.begin(), printed.begin() + 5), "%PDF-");
    const std::string out = "'" + server.file_queue_output().string() + "'";
    // Two pages, although two copies were asked for: the copy count travels as a job attribute and
    // the document is not repeated.
    EXPECT_NE(testing::command_output("pdfinfo " + out).find("Pages:           2"),
              std::string::npos);
    EXPECT_NE(testing::command_output("pdfinfo " + out).find("792 x 612 pts"), std::string::npos);
    // Reads the text of one half of a lying Letter sheet. The sheet is 792 points wide, so a
    // 396-point window at x 0 covers the left page and one at x 396 the right page.
    const auto half = [&](int sheet, int x) {
        std::string text = testing::command_output(fmt::format(
            "pdftotext -f {0} -l {0} -x {1} -y 0 -W 396 -H 612 {2} - 2>/dev/null", sheet, x, out));
        // pdftotext ends lines with a newline and pages with a form feed; without them the label
        // can be compared as a whole.
        std::erase_if(text, [](char c) { return c == '\n' || c == '\f'; });
        return text;
    };
    EXPECT_EQ(half(1, 0), "Potato 1");
    EXPECT_EQ(half(1, 396), "Potato 2");
    EXPECT_EQ(half(2, 0), "Potato 3");
    EXPECT_EQ(half(2, 396), "Potato 4");
    EXPECT_EQ(job_attribute("copies"), std::vector<std::string>{"2"});
    EXPECT_EQ(job_attribute("sides"), std::vector<std::string>{"two-sided-long-edge"});
    EXPECT_EQ(job_attribute("media"), std::vector<std::string>{"na_letter_8.5x11in"});
    EXPECT_EQ(job_attribute("job-name"), std::vector<std::string>{"page-labels-and-outlines.pdf"});

    // A paper the queue lacks is refused before any job exists.
    auto a5 = run_print_job(two_up_of_pages_two_to_five({419.53, 595.28}), options, {});
    ASSERT_FALSE(a5);
    // The size in the message is that of the lying sheet in inches: 595.28 / 72 = 8.27 wide and
    // 419.53 / 72 = 5.83 high.
    EXPECT_EQ(
        a5.error().text,
        "File has no 8.27 \u00d7 5.83 inch paper; choose a paper size it has, or add this one "
        "in its driver");
    // Still the single value from the first job, which shows that the refusal came before a second
    // job was made.
    EXPECT_EQ(job_attribute("copies").size(), 1u);

    // A queue removed after the dialog listed it.
    ASSERT_EQ(server.run("lpadmin -x Plain"), 0);
    options.printer = "Plain";
    EXPECT_EQ(run_print_job(ready, options, {}).error().text,
              "the printer is not available: Plain (reopen Print to refresh the list)");
}

// Options of the printer's own are mixed with the job's own fields. Finish passes through
// untouched, copies loses to the job's count, and media holds only while it fits the size of the
// sheets.
TEST(PrintingThroughCups, SendsThePrintersOwnOptionsAndThePaperByName) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_cupsd())
        GTEST_SKIP() << "cupsd is not installed";
    const testing::PrivateCups server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.add_standard_queues());

    PrintOptions options;
    options.title = "page-labels-and-outlines.pdf";
    options.printer = "File";
    options.monochrome = true;
    options.duplex = kDuplexShortEdge;
    // A copies option of the printer's own gives way to the job's count.
    options.printer_options = {{"Finish", "Glossy"}, {"copies", "7"}, {"media", "A4"}};
    options.copies = 3;
    const Bytes a4 = two_up_of_pages_two_to_five({595.28, 841.89});
    auto sent = run_print_job(a4, options, {});
    ASSERT_TRUE(sent) << sent.error().text;
    EXPECT_EQ(job_attribute("Finish"), std::vector<std::string>{"Glossy"});
    // Exactly one value: the "7" from the printer's options is replaced, not sent beside the 3.
    EXPECT_EQ(job_attribute("copies"), std::vector<std::string>{"3"});
    // The sheets are A4, so the paper named "A4" fits them and reaches the server under its
    // standard size name.
    EXPECT_EQ(job_attribute("media"), std::vector<std::string>{"iso_a4_210x297mm"});
    EXPECT_EQ(job_attribute("sides"), std::vector<std::string>{"two-sided-short-edge"});
    EXPECT_EQ(job_attribute("print-color-mode"), std::vector<std::string>{"monochrome"});

    // A paper named for another size than the sheets': the printer's paper of their size.
    options.printer_options = {{"media", "A3"}};
    // The sheets are Letter while the options ask for A3, so the size of the sheets decides.
    sent = run_print_job(two_up_of_pages_two_to_five(), options, {});
    ASSERT_TRUE(sent) << sent.error().text;
    // The A4 entry belongs to the first job; only the Letter entry is new.
    EXPECT_EQ(job_attribute("media"),
              (std::vector<std::string>{"iso_a4_210x297mm", "na_letter_8.5x11in"}));
}

// A temporary folder that cannot be made ends the job with the system's text and error number,
// also when TMPDIR names no folder at all (the standard library throws for that one).
TEST(PrintingThroughCups, ATemporaryFolderThatCannotBeMadeIsNamedWithItsErrorNumber) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_cupsd())
        GTEST_SKIP() << "cupsd is not installed";
    const testing::PrivateCups server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.add_standard_queues());
    // Imposed before TMPDIR is changed, so that only the print job meets the bad folder.
    const Bytes ready = two_up_of_pages_two_to_five();
    PrintOptions options;
    options.printer = "File";
    const char* tmpdir = std::getenv("TMPDIR");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointer serves only to tell whether the variable was set at all.
    const std::string kept = tmpdir ? tmpdir : "";
    const std::filesystem::path file =
        std::filesystem::path(server.socket()).parent_path() / "a-file";
    { std::ofstream(file) << "x"; }
    // Four ways to fail: a folder that does not exist, a path below a plain file, the plain file
    // itself, and a folder that exists but in which none can be made.
    const struct {
        std::string tmpdir;
        int code;
    } cases[] = {{"/nonexistent-folder", ENOENT}, {(file / "below").string(), ENOTDIR},
                 {file.string(), ENOTDIR}, {"/proc", ENOENT}};
    for (const auto& c : cases) {
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        // Stays empty if the call throws, so the check below can tell a throw from a returned
        // error.
        std::optional<Result<std::string>> sent;
        EXPECT_NO_THROW(sent = run_print_job(ready, options, {})) << c.tmpdir;
        // Restored before the assertions, since a failing ASSERT leaves the function at once and
        // later tests in this process would inherit the bad folder.
        if (tmpdir)
            setenv("TMPDIR", kept.c_str(), 1);
        else
            unsetenv("TMPDIR");
        ASSERT_TRUE(sent && !*sent) << c.tmpdir;
        EXPECT_EQ(sent->error().text,
                  fmt::format("the print job could not be written: {} (os error {})",
                              std::strerror(c.code), c.code))
            << c.tmpdir;
    }
}

// A document the server refuses after the job was made leaves no job waiting in the queue.
TEST(PrintingThroughCups, ARefusedDocumentLeavesNoJobBehind) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_cupsd())
        GTEST_SKIP() << "cupsd is not installed";
    // Room for the job's request and the queues' descriptions but not for the document, made
    // longer by comment lines after its end.
    constexpr std::size_t kLimit = 32768;
    Bytes ready = two_up_of_pages_two_to_five();
    // 2048 lines of 65 bytes add 133120 bytes, about four times the limit of 32768. A percent sign
    // starts a comment in PDF, so the document's content stays the same.
    for (int line = 0; line < 2048; ++line) {
        ready.insert(ready.end(), 64, '%');
        ready.push_back('\n');
    }
    const testing::PrivateCups server(fmt::format("LimitRequestBody {}\n", kLimit));
    ASSERT_TRUE(server.ok());
    // Only the queue that takes the driver description from a file: the sample driver's is
    // larger than the limit.
    ASSERT_EQ(server.run(fmt::format("lpadmin -p File -E -v 'file://{}' -P '{}'",
                                     server.file_queue_output().string(),
                                     (server.dir() / "ppd" / "file.ppd").string())),
              0);
    PrintOptions options;
    options.printer = "File";
    const auto sent = run_print_job(ready, options, {});
    ASSERT_FALSE(sent);
    // lpstat -o lists the jobs still waiting. Its error output is captured too, so an empty text
    // means neither a job nor a complaint.
    EXPECT_EQ(testing::command_output(
                  fmt::format("CUPS_SERVER='{}' lpstat -o File 2>&1", server.socket())),
              "");
}

// The driver's own settings come grouped as the queue's description groups them, without the
// paper and two-sided settings the dialog sets itself; a queue without a description has none.
TEST(PrintingThroughCups, ListsTheDriversOwnSettingsByGroup) {
    if (!testing::have_cupsd())
        GTEST_SKIP() << "cupsd is not installed";
    const testing::PrivateCups server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.add_standard_queues());

    const std::vector<DriverSetting> settings = driver_settings("File");
    // A choice pairs the value sent to the driver with the text shown for it, as in "False" and
    // "Off" for Staple, and the last field is the value preset by the driver.
    EXPECT_EQ(settings,
              (std::vector<DriverSetting>{
                  {"Finishing", "Finish", "Finish", {{"Matte", "Matte"}, {"Glossy", "Glossy"}},
                   "Matte"},
                  {"Finishing", "Staple", "Staple", {{"False", "Off"}, {"True", "On"}}, "False"},
                  {"Print Quality",
                   "PrintQuality",
                   "Quality",
                   {{"Draft", "Draft"}, {"Normal", "Normal"}, {"Best", "Best"}},
                   "Normal"}}));
    // An unknown queue gives an empty list, not an error.
    EXPECT_TRUE(driver_settings("NoSuchQueue").empty());
}

}  // namespace
}  // namespace folionix::tolvo_print
