/*
 * Checks the report that inspect_structure() builds from a PDF's bytes and an optional password.
 * Page geometry is tested on tiny files written by pages_file(), while encryption, agreement with
 * pdfinfo and repair use files from the corpus. The result holds either a report or a
 * StructureError, so a test asserts success before it reads the pages. In the repair test the
 * order matters: the intact bytes are inspected first, then damaged in memory and inspected again,
 * and the first report is the yardstick for the second.
 */
#include "render/mupdf/inspect_structure.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>

#include "../render/inspect_fixture.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::render::inspect {
namespace {

// Builds a file of count pages, where page_entries maps a zero-based page index to extra
// dictionary entries. Objects 1 and 2 are the catalog and the page tree, so page i becomes object
// i + 3: two pages give the kids "3 0 R 4 0 R ". A page without an entry in the map gets only its
// type and parent.
cos::SharedBuffer pages_file(const std::map<int, std::string>& page_entries, int count = 1) {
    std::map<int, std::string> objects;
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    std::string kids;
    for (int i = 0; i < count; ++i) {
        kids += fmt::format("{} 0 R ", i + 3);
        const auto own = page_entries.find(i);
        objects[i + 3] = "<< /Type /Page /Parent 2 0 R " +
                         (own == page_entries.end() ? "" : own->second) + " >>";
    }
    // Written after the loop because the kids string is complete only then; the map still keeps
    // the objects in number order.
    objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count);
    return cos::make_buffer(fixture::pdf_file(objects));
}

TEST(InspectStructure, PageSizesFromTheBoxesUnitAndRotation) {
    // The expected width and height are those after the unit and the rotation are applied: 300 x
    // 400 with a unit of 2 gives 600 x 800, and with a quarter turn 400 x 300. Rotation is
    // expected in the range 0 to 270, so -90 becomes 270.
    struct Case {
        std::string page;
        float width, height;
        std::int16_t rotation;
    };
    const std::vector<Case> cases{
        {"/MediaBox [0 0 300 400] /UserUnit 2", 600, 800, 0},
        {"/MediaBox [0 0 300 400] /Rotate 90", 400, 300, 90},
        {"/MediaBox [0 0 300 400] /Rotate -90", 400, 300, 270},
        // A crop box beside the media box leaves no area: A4, turned with the page.
        {"/MediaBox [0 0 300 400] /CropBox [500 500 600 600] /Rotate 270", 841.8898f, 595.2756f,
         270},
        {"/MediaBox [0 0 300 400] /UserUnit 0", 612, 792, 0},
        {"/MediaBox [0 0 300 400] /CropBox [10 20 110 420]", 100, 380, 0},
    };
    for (const Case& c : cases) {
        const auto report = inspect_structure(pages_file({{0, c.page}}), std::nullopt);
        ASSERT_TRUE(report) << c.page << ": " << report.error().to_string();
        ASSERT_EQ(report->pages.size(), 1u);
        const PageEntry& page = report->pages[0];
        EXPECT_FLOAT_EQ(page.width, c.width) << c.page;
        EXPECT_FLOAT_EQ(page.height, c.height) << c.page;
        EXPECT_EQ(page.rotation, c.rotation) << c.page;
        // These files define no page labels, so the label is the page's number counted from one.
        EXPECT_EQ(page.label, "1");
    }
    // The size alone would not show where the box lies. The crop box reaches up to 420 but the
    // media box ends at 400, so the top edge is cut to 400 and the height is 400 - 20 = 380.
    const auto clipped = inspect_structure(
        pages_file({{0, "/MediaBox [0 0 300 400] /CropBox [10 20 110 420]"}}), std::nullopt);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->pages[0].box, (Box{10, 20, 110, 400}));
}

TEST(InspectStructure, RefusalsSayWhy) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto corpus = [](const char* file) {
        return cos::make_buffer(
            folionix::testing::read_file_bytes(folionix::testing::kCorpus / file));
    };
    const auto locked = corpus("encrypted/R3-user-view-owner-master.pdf");
    // No password and an empty password are different requests: nullopt reports that one is
    // needed, while an empty string counts as an attempt and is reported as wrong.
    EXPECT_EQ(inspect_structure(locked, std::nullopt).error().kind,
              StructureError::Kind::PasswordRequired);
    EXPECT_EQ(inspect_structure(locked, std::string()).error().kind,
              StructureError::Kind::WrongPassword);
    const auto opened = inspect_structure(locked, std::string("view"));
    ASSERT_TRUE(opened) << opened.error().to_string();
    EXPECT_EQ(opened->pages.size(), 30u);
    // The flag describes the file, so it stays true after the password has opened it.
    EXPECT_TRUE(opened->encrypted);

    const std::string junk = "not a PDF at all";
    const auto unreadable =
        inspect_structure(cos::make_buffer(cos::Bytes(junk.begin(), junk.end())), std::nullopt);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().kind, StructureError::Kind::Unreadable);
    // A result of 0 from rfind with start position 0 means that the text begins with this prefix;
    // the detail after it is left open.
    EXPECT_EQ(unreadable.error().to_string().rfind("the file is not a readable PDF: ", 0), 0u);
}

// Version, pages and their sizes as pdfinfo gives them.
TEST(InspectStructure, CorpusFilesAgreeWithPdfinfo) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file :
         {"structure/page-labels-and-outlines.pdf", "structure/attachments.pdf",
          "forms/field-types.pdf", "damaged/issue-202-damaged.pdf", "tagged/pdfua-and-pdfa.pdf"}) {
        const auto path = folionix::testing::kCorpus / file;
        const auto report = inspect_structure(
            cos::make_buffer(folionix::testing::read_file_bytes(path)), std::nullopt);
        ASSERT_TRUE(report) << file << ": " << report.error().to_string();
        // The last page asked for is far beyond the end, so that pdfinfo prints a size line for
        // every page and not just one size for the file.
        const std::string info = folionix::testing::command_output("pdfinfo -f 1 -l 100000 '" +
                                                                   path.string() + "' 2>/dev/null");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(info, match, std::regex("PDF version:\\s+(\\S+)"))) << file;
        EXPECT_EQ(report->version, match[1].str()) << file;
        std::vector<std::string> expected, actual;
        const std::regex size("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts");
        // Both sides are rounded to whole points, since pdfinfo prints rounded decimals. Comparing
        // the lists also checks the number of pages and their order.
        for (auto it = std::sregex_iterator(info.begin(), info.end(), size);
             it != std::sregex_iterator(); ++it)
            expected.push_back(
                fmt::format("{:.0f}x{:.0f}", std::stod((*it)[1]), std::stod((*it)[2])));
        for (const PageEntry& page : report->pages) {
            // pdfinfo gives the size before the page's rotation.
            const bool turned = page.rotation == 90 || page.rotation == 270;
            // The report's sizes include the rotation, so a quarter turn is undone here: 400 x 300
            // at 90 degrees is compared as 300 x 400.
            actual.push_back(fmt::format("{:.0f}x{:.0f}", turned ? page.height : page.width,
                                         turned ? page.width : page.height));
        }
        EXPECT_EQ(actual, expected) << file;
        EXPECT_EQ(report->file_size, std::filesystem::file_size(path));
    }
    // A tree that holds its pages as direct objects: pdfinfo lists both.
    const auto direct = inspect_structure(
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus /
                                                            "damaged/direct-pages.pdf")),
        std::nullopt);
    ASSERT_TRUE(direct) << direct.error().to_string();
    EXPECT_EQ(direct->pages.size(), 2u);
}

// A file whose last cross-reference offset is wrong needs repair, so its structure is read by
// the page parser's object reader; the report must be the one the intact file gives.
TEST(InspectStructure, ARepairedFileIsReadThroughTheObjectReaderToTheSameReport) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::vector<std::pair<const char*, std::optional<std::string>>> files{
        {"structure/page-labels-and-outlines.pdf", std::nullopt},
        {"structure/attachments.pdf", std::nullopt},
        {"forms/field-types.pdf", std::nullopt},
        {"encrypted/R3-user-view-owner-master.pdf", std::string("view")}};
    for (const auto& [file, password] : files) {
        cos::Bytes bytes = folionix::testing::read_file_bytes(folionix::testing::kCorpus / file);
        const auto intact = inspect_structure(cos::make_buffer(bytes), password);
        ASSERT_TRUE(intact) << file;
        const std::string text(bytes.begin(), bytes.end());
        // An updated file can hold several startxref keywords, and reading starts from the last
        // one, so that is the one to spoil.
        const std::size_t at = text.rfind("startxref");
        ASSERT_NE(at, std::string::npos) << file;
        std::size_t digit = text.find_first_of("0123456789", at);
        // Each digit is overwritten in place, for example 1234 becomes 9999. The file keeps its
        // length and no object moves, so the two reports can be compared whole.
        for (; digit < bytes.size() && std::isdigit(bytes[digit]); ++digit)
            bytes[digit] = '9';
        const auto own = cos::Document::open(cos::make_buffer(bytes),
                                             cos::PasswordCredentials{password});
        // Guards the premise: if opening the damaged bytes gave no warning, the comparison below
        // would only set two ordinary reads side by side.
        ASSERT_TRUE(own && !own->warnings->empty()) << file << " needs no repair";
        const auto repaired = inspect_structure(cos::make_buffer(bytes), password);
        ASSERT_TRUE(repaired) << file << ": " << repaired.error().to_string();
        // The streamed front() is evaluated only when the check fails, that is when there is at
        // least one warning, so it never touches an empty list.
        EXPECT_TRUE(repaired->warnings.empty()) << file << ": " << repaired->warnings.front();
        // Outline, comments, fields, fonts, attachments and all the rest.
        EXPECT_TRUE(*repaired == *intact) << file;
    }
}

}  // namespace
}  // namespace folionix::render::inspect
