/*
 * Pins down how output file names are built: for batches, attachments, splits, page extracts,
 * comment summaries, copied images and optimized copies. Most paths first reduce the source name
 * to a stem, clean it, and then add a suffix and an ending. The cleaning rules differ between
 * these paths on purpose of their tables, so similar inputs have different results from one test
 * to the next. Where several files are written together, a set of names already given out is
 * carried from one name to the next, which makes the order of the calls matter.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ui/commands/optimize_result.hpp"
#include "ui/files/batch_names.hpp"
#include "ui/files/copied_image_name.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/output_names.hpp"

namespace folionix::ui {
namespace {

TEST(BatchOutputNames, OneNamePerOutputWhateverTheLetterCaseOrTheFolderHolds) {
    // Shared by the whole loop, so each row depends on those before it: Photo.JPG becomes number 3
    // because two photos came first. Letter case is ignored in comparing but kept in the name.
    std::unordered_set<std::string> taken;
    // Stands in for the folder's contents and is asked for the full name with its ending. It makes
    // the first scan become number 2.
    const auto in_folder = [](std::string_view name) { return name == "scan.pdf"; };
    // For these inputs the stem is what stands before the first dot, so scan.page1.png gives scan.
    // When nothing is left, as with the name that starts with a dot, document is used.
    const std::pair<const char*, const char*> batch[] = {
        {"photo.jpg", "photo.pdf"},       {"photo.png", "photo (2).pdf"},
        {"Photo.JPG", "Photo (3).pdf"},   {"scan.page1.png", "scan (2).pdf"},
        {"CON.png", "_CON.pdf"},          {"report.pdf.png", "report.pdf"},
        {". .png", "document.pdf"},
        // A file name's leading white space is its own; only the end is trimmed.
        {"  notes.txt", "  notes.pdf"},
    };
    for (const auto& [input, output] : batch) {
        EXPECT_EQ(files::take_batch_output_name(files::batch_output_stem(input), taken, in_folder),
                  std::optional<std::string>(output))
            << input;
    }
    std::unordered_set<std::string> full;
    // Takes the bare name and the numbers 2 to 9999, so no candidate is left and the search ends
    // with an empty result instead of running on.
    for (int j = 1; j <= 9999; ++j) full.insert(j == 1 ? "a.pdf" : fmt::format("a ({}).pdf", j));
    EXPECT_FALSE(files::take_batch_output_name("a", full, nullptr));
}

TEST(FileNameCleaning, PlainNamesAndDocumentNames) {
    // Leading dots are allowed as long as the name is more than one or two dots.
    for (const char* name : {"a.pdf", "..a", "a b", "\u00E9.pdf"})
        EXPECT_TRUE(files::is_plain_file_name(name)) << name;
    // Names that could lead out of a folder or onto another drive are refused, and so are empty
    // ones.
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "C:x", "x:"})
        EXPECT_FALSE(files::is_plain_file_name(name)) << name;

    // Characters that Windows forbids become underscores, while control and text direction
    // characters are dropped. Trailing dots and spaces go as well, and a name with nothing left
    // becomes attachment. The literals are split because a hex escape takes in all hex digits that
    // follow, so a b or c after it would be read as part of the number.
    const std::pair<std::string, std::string> cases[] = {
        {"Report.pdf", "Report.pdf"},
        {"a\"b*c/d:e<f>g?h\\i|j", "a_b_c_d_e_f_g_h_i_j"},
        {std::string("a\x01"
                     "b\x7F"
                     "c\xC2\x9F"
                     "d"),
         "abcd"},
        {"evil\u202Efdp.exe", "evilfdp.exe"},
        {"\u200E\u2066x\u2069\u061C", "x"},
        {"name. . ", "name"},
        {"  .hidden", "  .hidden"},
        {"...", "attachment"},
        {"", "attachment"},
        {"\u200E ", "attachment"},
        {"a|b", "a_b"},
        {"nul.txt", "_nul.txt"},
        {"LPT\u00B3", "_LPT\u00B3"},
        {"COM10", "COM10"},
        {"a\u202Eb", "ab"},
        {"name\u3000", "name"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(files::sanitize_file_name(in), out) << in;
}

// Unlike attachment names, controls become underscores here, direction marks stay, and an empty
// stem is returned as empty for the caller to handle.
TEST(FileNameCleaning, OutputStemsFromDocumentNames) {
    const std::string letters(300, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"Report.PDF", "Report"},
        {"a:b*c.pdf", "a_b_c"},
        {"notes. . .", "notes"},
        {"CON.pdf", "_CON"},
        {"com1", "_com1"},
        {"COM10", "COM10"},
        {"COM0", "COM0"},
        {".pdf", ""},
        {"lpt\u00B9", "lpt\u00B9"},  // the superscript forms are reserved only for attachments
        {letters, letters.substr(0, 200)},
        {std::string(199, 'a') + "\u00E9", std::string(199, 'a')},
        {"a\tb\u202Ec", "a_b\u202Ec"},  // controls replaced, bidirectional marks kept
        {" name\t", " name_"},          // white space at the start and inside stays
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(files::output_stem(in), out) << in;
}

// Typed names are also trimmed at the start, unlike stems taken from documents. Just one PDF
// ending is removed, in either case, so a.pdf.pdf keeps its inner one. A reserved device name is
// recognised up to the first dot, as in Lpt9.report.
TEST(FileNameCleaning, TypedOutputNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Summary.PDF  ", "Summary"},
        {"a.pdf.pdf", "a.pdf"},
        {"x/y:z", "x_y_z"},
        {"tab\there", "tab_here"},
        {"name. .", "name"},
        {" .pdf", ""},
        {"", ""},
        {"con", "_con"},
        {"Lpt9.report", "_Lpt9.report"},
        {"COM0", "COM0"},
        {"COM10", "COM10"},
        {"com1", "_com1"},
        {"lpt\u00B9", "lpt\u00B9"},  // superscript forms are reserved only for attachment names
        {"CON.pdf", "_CON"},
        {".pdf", ""},
        {"console", "console"},
        {std::string(199, 'a') + "\u00E9", std::string(199, 'a')},
        {std::string(250, 'b') + ".pdf", std::string(200, 'b')},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(files::unused_output_name(in), out) << in;
}

TEST(SplitNames, StemsAndPartNames) {
    EXPECT_EQ(files::output_stem("Report.pdf", "document"), "Report");
    EXPECT_EQ(files::output_stem("Report.PDF", "document"), "Report");
    // With a fallback given, only the all-lower and all-upper endings are removed; a mixed one
    // stays part of the stem. The fallback serves only a document without a name.
    EXPECT_EQ(files::output_stem("Scan.Pdf", "document"), "Scan.Pdf");
    EXPECT_EQ(files::output_stem(std::nullopt, "document"), "document");
    EXPECT_EQ(files::output_stem(std::nullopt, ""), "");

    EXPECT_EQ(files::split_part_name("Scan.Pdf", 1, 1, std::nullopt), "Scan.Pdf (page 1).pdf");
    EXPECT_EQ(files::split_part_name("Report", 1, 2, std::nullopt), "Report (pages 1-2).pdf");
    // A bookmark title replaces the page range. Letters and digits of any script stay, the
    // superscript two included, while the colon, slash and question mark each become an
    // underscore.
    EXPECT_EQ(files::split_part_name("Report", 3, 6, "Chapter 1: \u00C9t\u00E9 / 2\u00B2?"),
              "Report - Chapter 1_ \u00C9t\u00E9 _ 2\u00B2_.pdf");
    // An empty title is still a title, so the page range does not come back.
    EXPECT_EQ(files::split_part_name("R", 1, 1, ""), "R - .pdf");
    EXPECT_EQ(files::clean_bookmark_title("a,b.(c)-d_e\u0661\u4E2D\u2167\t!"),
              "a,b.(c)-d_e\u0661\u4E2D\u2167__");
}

// Numbered names are remembered too: offering R - Intro (2).pdf after it was given out leads to a
// second number. Letter case counts here, unlike in batch names. A repeated x.pdf.pdf loses both
// endings before its number is added.
TEST(SplitNames, NamesWithinOneSplitStayDistinct) {
    files::DistinctNames names;
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"R - Intro.pdf", "R - Intro.pdf"},
        {"R - Intro.pdf", "R - Intro (2).pdf"},
        {"R - Intro.pdf", "R - Intro (3).pdf"},
        {"R - Intro (2).pdf", "R - Intro (2) (2).pdf"},
        {"r - intro.pdf", "r - intro.pdf"},
        {"x.pdf.pdf", "x.pdf.pdf"},
        {"x.pdf.pdf", "x (2).pdf"},
    };
    for (const auto& [offered, given] : steps)
        EXPECT_EQ(names.accept(offered), given) << offered;
}

TEST(SplitNames, WholeSplitByPagesAndByBookmarks) {
    // Parts hold their first and last page, counted from 1, and the last part may be shorter. With
    // no bookmarks, each is named by its range.
    const std::vector<files::SplitPart> by_four = {{1, 4}, {5, 8}, {9, 10}};
    EXPECT_EQ(files::split_part_names("Report", by_four, {}),
              (std::vector<std::string>{"Report (pages 1-4).pdf", "Report (pages 5-8).pdf",
                                        "Report (pages 9-10).pdf"}));

    // Bookmarks lead to pages 3 and 7 of nine; the first part has none; equal titles stay apart.
    const std::vector<files::SplitPart> parts = {{1, 2}, {3, 6}, {7, 9}};
    // Bookmark pages count from 0, so 2 and 6 match the parts that start at pages 3 and 7.
    const std::vector<files::PageBookmark> marks = {{2, "Intro"}, {6, "Intro"}};
    EXPECT_EQ(files::split_part_names("Report", parts, marks),
              (std::vector<std::string>{"Report (pages 1-2).pdf", "Report - Intro.pdf",
                                        "Report - Intro (2).pdf"}));
}

// An empty name, or one that cleans to the stem, counts as the preset and is not custom. A preset
// name gets the extract suffix, so that it differs from the source, while a custom one is used as
// typed.
TEST(ExtractNames, CustomNamesAndPageFiles) {
    const std::string stem = "Report";
    struct Case {
        std::string typed;
        files::ExtractBase base;
        std::string one_document;
        std::vector<std::string> two_pages;  // pages 2 and 5
        // A single page keeps its number under the preset name but drops it under a custom one.
        std::string one_page;                // page 2 alone
    };
    const Case cases[] = {
        {"Report",
         {"Report", false},
         "Report (extract).pdf",
         {"Report (page 2).pdf", "Report (page 5).pdf"},
         "Report (page 2).pdf"},
        {"  Report.pdf ",
         {"Report", false},
         "Report (extract).pdf",
         {"Report (page 2).pdf", "Report (page 5).pdf"},
         "Report (page 2).pdf"},
        {"",
         {"Report", false},
         "Report (extract).pdf",
         {"Report (page 2).pdf", "Report (page 5).pdf"},
         "Report (page 2).pdf"},
        {" Summary.PDF ",
         {"Summary", true},
         "Summary.pdf",
         {"Summary (page 2).pdf", "Summary (page 5).pdf"},
         "Summary.pdf"},
        {"Part",
         {"Part", true},
         "Part.pdf",
         {"Part (page 2).pdf", "Part (page 5).pdf"},
         "Part.pdf"},
    };
    for (const auto& c : cases) {
        const auto base = files::extract_base(c.typed, stem);
        EXPECT_EQ(base, c.base) << c.typed;
        EXPECT_EQ(files::extract_document_name(base, stem), c.one_document) << c.typed;
        // Takes the page's index from 0 and the number of pages extracted: index 1 is named page
        // 2.
        EXPECT_EQ(files::extract_page_file_name(base, 1, 2), c.two_pages[0]) << c.typed;
        EXPECT_EQ(files::extract_page_file_name(base, 4, 2), c.two_pages[1]) << c.typed;
        EXPECT_EQ(files::extract_page_file_name(base, 1, 1), c.one_page) << c.typed;
    }
    // A stem that needs cleaning is still recognised as the preset name.
    EXPECT_FALSE(files::extract_base("a:b", "a:b").custom);
}

TEST(SummaryNames, PathStem) {
    // Only the part after the last dot is removed, and a dot at the very start does not begin an
    // ending, so .pdf stays whole. A byte that is not valid UTF-8 becomes the replacement
    // character, and a missing name gives an empty stem.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"Report.final.pdf", "Report.final"},
        {"Report", "Report"},
        {".pdf", ".pdf"},
        {"..", ".."},
        {"a.", "a"},
        {std::string("x\xFF.pdf"), "x\uFFFD"},
        {std::nullopt, ""},
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(files::path_stem(name), stem) << name.value_or("(none)");
    EXPECT_EQ(files::summary_document_name("Q3"), "Summary of comments on Q3.pdf");
}

TEST(CopiedImageNames, StemAndName) {
    using namespace clipboard;
    // These stems lose dots and spaces at both ends, and an empty one gets a fixed fallback. The
    // limit is 80 characters, not bytes: after 79 letters one accented letter still fits, though
    // it takes two bytes.
    const std::pair<std::string, std::string> stems[] = {
        {".pdf", "Quib"},
        {"Q3 report.final.pdf", "Q3 report.final"},
        {"a:b*c.pdf", "a_b_c"},
        {std::string("t\x01"
                     "ab\xC2\x80.pdf"),
         "t_ab_"},
        {"  ..dots..  .pdf", "dots"},
        {"noext", "noext"},
        {std::string(79, 'x') + "\u00E9\u00E9.pdf", std::string(79, 'x') + "\u00E9"},
    };
    for (const auto& [name, stem] : stems)
        EXPECT_EQ(copied_file_stem(name), stem) << name;
    // Page and image both count from 0 and are shown from 1.
    EXPECT_EQ(copied_file_name("Quib", 0, 1, "png"), "Quib p1 img2.png");
    EXPECT_EQ(copied_file_name("Q3 report.final", 0, 0, "jpg"), "Q3 report.final p1 img1.jpg");
    EXPECT_TRUE(is_copied_file_name(copied_file_name("Q3 report.final", 0, 0, "jpg")));
    // The page number stops at the largest 64-bit value instead of wrapping to 0.
    EXPECT_EQ(copied_file_name("s", UINT64_MAX, 9, "png"), "s p18446744073709551615 img10.png");
}

// A match needs a stem, a page number, an image number and a lower-case png or jpg ending, in that
// order. The stem may itself contain a lone p.
TEST(CopiedImageNames, OnlyThisProgramsCopiesMatch) {
    for (const char* name : {"Report p3 img12.png", "Scan 2024 p10 img1.jpg",
                             "Report.final p3 img1.png", "x p1 img1.jpg", "a p p1 img1.png"}) {
        EXPECT_TRUE(clipboard::is_copied_file_name(name)) << name;
    }
    // Each name breaks one part of the pattern, such as a missing number, stem or space, or
    // something after the ending.
    for (const char* name :
         {"Report p3 img12.PNG", "Report p3 img1.jpeg", "Report p3 img.png", " p3 img1.png",
          "p3 img1.png", "Report p3 img1.png.bak", "Report p img1.png", "Report p3 img1x.png",
          "Report p3img1.png", "notes.txt", "png", ""}) {
        EXPECT_FALSE(clipboard::is_copied_file_name(name)) << name;
    }
}

TEST(OptimizedCopy, NamesAndSizes) {
    // Only the last ending is removed, so archive.tar stays, and the flag chooses between the two
    // suffixes.
    EXPECT_EQ(optimize::optimized_copy_name("Report.pdf", false), "Report (reduced).pdf");
    EXPECT_EQ(optimize::optimized_copy_name("archive.tar.pdf", false), "archive.tar (reduced).pdf");
    EXPECT_EQ(optimize::optimized_copy_name("README", true), "README (optimized).pdf");

    // The unit is chosen before rounding: 1048575 bytes is just short of a megabyte and reads as
    // 1024.0 KB.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {0, "0 bytes"},   {1, "1 byte"},    {900, "900 bytes"},     {1023, "1023 bytes"},
        {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048575, "1024.0 KB"}, {3 * 1048576, "3.0 MB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(optimize::size_text(bytes), text) << bytes;

    EXPECT_EQ(optimize::percent_smaller(1000, 250), "75");
    EXPECT_EQ(optimize::percent_smaller(1000, 1000), "0");
    // One third saved is 33.3 %, shown without decimals.
    EXPECT_EQ(optimize::percent_smaller(3, 2), "33");
    // The saved-copy message's sizes: 2,000,000 bytes down to 1,500,000.
    EXPECT_EQ(optimize::size_text(2000000), "1.9 MB");
    EXPECT_EQ(optimize::size_text(1500000), "1.4 MB");
    EXPECT_EQ(optimize::percent_smaller(2000000, 1500000), "25");
    // A saving of 0.1 % reads as 0, so this text alone does not show that the copy is no smaller.
    EXPECT_EQ(optimize::percent_smaller(1000, 999), "0");
}

}  // namespace
}  // namespace folionix::ui
