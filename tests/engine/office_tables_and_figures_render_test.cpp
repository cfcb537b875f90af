// Tables whose cells are ruled, drawings that stand close under a paragraph and charts drawn
// in few paths: the office exports write a ruled table as a table of its words, a drawing's
// picture takes no line of the text around it and a chart's picture holds its labels. Read back
// by python-docx, lxml and LibreOffice (for RTF).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/office/export_office.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "opened_for_export.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine::ruled_tables {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = "tests/data/paragraphs";

using Opened = OpenedForExport;

constexpr std::pair<OfficeKind, const char*> kFormats[] = {{OfficeKind::Docx, "docx"},
                                                           {OfficeKind::Pptx, "pptx"},
                                                           {OfficeKind::Html, "html"},
                                                           {OfficeKind::Rtf, "rtf"}};

// The export of `document` as `kind` as its reader gives it (tests/engine/office_tables.py):
// "pictures N", then tables (a row's cells between "|") and paragraphs in the file's order.
// Empty when the reader is missing.
std::string reading(const Opened& document, OfficeKind kind, const char* extension,
                    const fs::path& folder) {
    const auto file = export_office_document(*document.open, kind, &document.text);
    if (!file)
        return "export failed: " + file.error().to_string();
    const fs::path path = folder / fmt::format("export.{}", extension);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file->data()),
               static_cast<std::streamsize>(file->size()));
    const std::string read = folionix::testing::command_output(
        fmt::format("/usr/bin/python3 tests/engine/office_tables.py '{}' 2>&1", path.string()));
    return read.starts_with("missing") ? "" : read;
}

// A LibreOffice table of 4 rows and 3 columns, each cell bordered, under a paragraph whose last
// line holds one word; a pdfLaTeX tabular of \hline and | rules, its rows set wide. The rules
// used to make each table a drawing, written as a picture holding the table's words (and, on
// LibreOffice's page, the paragraph's last word): each is a table of its words, between the
// paragraphs, in every format.
TEST(OfficeTables, ARuledTableIsATableOfItsWordsInEveryFormat) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"libreoffice-ruled-table.pdf",
         "pictures 0\n"
         "Canal upkeep\n"
         "Each stretch of the canal is walked once a week by the keeper who lives beside it. The "
         "keepers report leaks, fallen trees and broken paddles to the district office by the "
         "wharf, which then sends out its two gangs of lengthsmen.\n"
         "table\n"
         "Stretch|Miles|Keeper\nUpper locks|4.5|Ann Hale\nSummit pound|7.2|Tom Reed\n"
         "Lower basin|3.1|May Cole\n"
         "The summit pound is the longest stretch and loses the most water in a dry summer, so "
         "its keeper has a boat of his own.\n"},
        {"tex-ruled-table.pdf",
         "pictures 0\n"
         "The three weirs on the upper river were rebuilt after the flood, each to a different "
         "plan. Their heads of water and the year each was finished are set out in the table "
         "below, with the name of the mill that each weir serves.\n"
         "table\n"
         "Weir|Head|Mill\nAshford|1.8|Corn mill\nBramley|2.4|Paper mill\nColdwell|0.9|Saw mill\n"
         "The Bramley weir holds the highest head and drives the largest wheel, which turns the "
         "beaters of the paper mill day and night.\n"},
    };
    const fs::path folder = folionix::testing::unique_temp_path("ruled-tables");
    fs::create_directories(folder);
    for (const auto& [file, expected] : cases) {
        const Opened document(kFolder / file);
        ASSERT_NE(document.open, nullptr) << file;
        for (const auto& [kind, extension] : kFormats) {
            SCOPED_TRACE(fmt::format("{} as {}", file, extension));
            const std::string read = reading(document, kind, extension, folder);
            if (read.empty())
                GTEST_SKIP() << "python-docx, lxml or LibreOffice is not installed";
            EXPECT_EQ(read, expected);
        }
    }
    fs::remove_all(folder);
}

// The maths notes' lattice of marked points (page 56): a grid of rules whose every cell holds an
// asterisk in a small box of its own. Its cells hold text, but the boxes around it are a
// drawing's, not a table's cell fills: the lattice stays a picture and makes no table.
TEST(OfficeFigures, AGridOfMarkedPointsIsNoTable) {
    const fs::path notes = folionix::testing::kCorpus / "big/geotopo-117-pages.pdf";
    if (!fs::exists(notes))
        GTEST_SKIP() << "shared corpus not found";
    const fs::path folder = folionix::testing::unique_temp_path("marked-grid");
    fs::create_directories(folder);
    const fs::path page = folder / "page-56.pdf";
    folionix::testing::command_output(
        fmt::format("qpdf --empty --pages '{}' 56 -- '{}'", notes.string(), page.string()));
    const Opened document(page);
    ASSERT_NE(document.open, nullptr);
    const std::string read = reading(document, OfficeKind::Docx, "docx", folder);
    if (read.empty())
        GTEST_SKIP() << "python-docx is not installed";
    EXPECT_EQ(read.find("\ntable\n"), std::string::npos) << read;
    EXPECT_EQ(read.find("* * *"), std::string::npos) << read;
    fs::remove_all(folder);
}

// Bars of LibreOffice shapes drawn just under a paragraph whose last line is "clerks, nightly.":
// the line used to be taken for a label of the drawing, so the picture held it (and a sliver of
// the line above) and the paragraph lost it. The picture now starts under the paragraph's lines
// and the paragraph is whole in every format.
TEST(OfficeFigures, ADrawingsPictureTakesNoLineOfTheParagraphOverIt) {
    const Opened document(kFolder / "libreoffice-drawing-under-line.pdf");
    ASSERT_NE(document.open, nullptr);
    const std::vector<office::Page> pages = office_pages(*document.open, &document.text);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 1u);
    const office::PageImage& picture = pages[0].images[0];
    // Every word's box as poppler reads it from the page, in points from the top.
    std::istringstream words(folionix::testing::command_output(fmt::format(
        "pdftotext -bbox '{}' - | sed -n 's/.*yMin=\"\\([0-9.]*\\)\".*yMax=\"\\([0-9.]*\\)\".*/\\1 "
        "\\2/p'",
        (kFolder / "libreoffice-drawing-under-line.pdf").string())));
    std::size_t seen = 0;
    for (double top = 0, bottom = 0; words >> top >> bottom; ++seen) {
        const double y0 = pages[0].height - bottom, y1 = pages[0].height - top;
        EXPECT_FALSE(y0 < picture.y1 && y1 > picture.y0)
            << "a word at " << y0 << ".." << y1 << " lies in the picture " << picture.y0 << ".."
            << picture.y1;
    }
    EXPECT_GT(seen, 40u);

    const std::string paragraphs =
        "The boats that came in each month of the first half year are drawn below as bars, one "
        "for each month, from January on the left to June on the right, counted at the harbour "
        "by its master and his clerks, nightly.\n"
        "May brought the most boats, and January the fewest, as in every year of the count.\n";
    const fs::path folder = folionix::testing::unique_temp_path("drawing-under-line");
    fs::create_directories(folder);
    for (const auto& [kind, extension] : kFormats) {
        SCOPED_TRACE(extension);
        const std::string read = reading(document, kind, extension, folder);
        if (read.empty())
            GTEST_SKIP() << "python-docx, lxml or LibreOffice is not installed";
        // RTF carries no pictures.
        EXPECT_EQ(read,
                  fmt::format("pictures {}\n{}", kind == OfficeKind::Rtf ? 0 : 1, paragraphs));
    }
    fs::remove_all(folder);
}

// The boxes of the words of a page as poppler reads them (on the displayed page, y up), each with
// its text.
struct Word {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::vector<Word> page_words(const fs::path& pdf, double page_height) {
    std::istringstream in(folionix::testing::command_output(fmt::format(
        "pdftotext -bbox '{}' - | sed -n 's/.*xMin=\"\\([0-9.]*\\)\" yMin=\"\\([0-9.]*\\)\" "
        "xMax=\"\\([0-9.]*\\)\" yMax=\"\\([0-9.]*\\)\">\\(.*\\)<\\/word>/\\1 \\2 \\3 \\4 \\5/p'",
        pdf.string())));
    std::vector<Word> out;
    for (Word w; in >> w.x0 >> w.y1 >> w.x1 >> w.y0 >> w.text;) {
        w.y0 = page_height - w.y0;
        w.y1 = page_height - w.y1;
        out.push_back(w);
    }
    return out;
}

// A pgfplots bar chart, its bars one path and its ticks another: its title, categories and tick
// figures used to be paragraphs around a picture of the bare axes. They are in its picture,
// and the text around it (the paragraphs and the caption) stays text, in every format.
TEST(OfficeFigures, AChartOfFewPathsTakesItsTitleAndTickLabels) {
    const fs::path pdf = kFolder / "tex-bar-chart.pdf";
    const Opened document(pdf);
    ASSERT_NE(document.open, nullptr);
    const std::vector<office::Page> pages = office_pages(*document.open, &document.text);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 1u);
    const office::PageImage& picture = pages[0].images[0];
    const std::vector<Word> words = page_words(pdf, pages[0].height);
    ASSERT_GT(words.size(), 60u);
    // The title's four words, the three categories and the five tick figures, and nothing else.
    std::vector<std::string> inside;
    for (const Word& w : words) {
        const double x = (w.x0 + w.x1) / 2, y = (w.y0 + w.y1) / 2;
        if (x > picture.x0 && x < picture.x1 && y > picture.y0 && y < picture.y1)
            inside.push_back(w.text);
    }
    EXPECT_EQ(inside, (std::vector<std::string>{"Cost", "per", "square", "metre", "400", "300",
                                                "200", "100", "0", "Concrete", "Steel", "Timber"}));

    const std::string expected =
        "pictures 1\n"
        "The three frames were priced by the same builder in the same year. Concrete costs the "
        "most to put up, timber the least, and steel lies between them, as the chart below shows "
        "for one square metre of floor.\n"
        "Figure 1: Building costs of the three frames.\n"
        "Timber frames are also the quickest to raise, which keeps the cost of the scaffolding "
        "low.\n";
    const fs::path folder = folionix::testing::unique_temp_path("chart-labels");
    fs::create_directories(folder);
    for (const auto& [kind, extension] : kFormats) {
        if (kind == OfficeKind::Rtf)
            continue;  // it carries no pictures
        SCOPED_TRACE(extension);
        const std::string read = reading(document, kind, extension, folder);
        if (read.empty())
            GTEST_SKIP() << "python-docx or lxml is not installed";
        EXPECT_EQ(read, expected);
    }
    fs::remove_all(folder);
}

// The readers' paragraphs (tests/engine/office_tables.py) without the line of pictures.
std::vector<std::string> paragraphs_of(const std::string& read) {
    std::vector<std::string> out;
    std::istringstream lines(read);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("pictures "))
            out.push_back(line);
    return out;
}

// A pdfLaTeX paragraph cut by a page break, the next page opening with a chart of few paths and
// its caption: the chart's labels used to stand as paragraphs between the figure and the
// paragraph's second half, which then stayed cut. The paragraph is one, and the page's number
// and the caption stay paragraphs of their own, as on a break without figures.
TEST(OfficeExport, AParagraphGoesOnOverAChartAtTheNextPagesTop) {
    const Opened document(kFolder / "tex-paragraph-over-figures.pdf");
    ASSERT_NE(document.open, nullptr);
    const fs::path folder = folionix::testing::unique_temp_path("paragraph-over-chart");
    fs::create_directories(folder);
    for (const auto& [kind, extension] : kFormats) {
        if (kind == OfficeKind::Pptx)
            continue;  // a slide is a page
        SCOPED_TRACE(extension);
        const std::string read = reading(document, kind, extension, folder);
        if (read.empty())
            GTEST_SKIP() << "python-docx, lxml or LibreOffice is not installed";
        const std::vector<std::string> paragraphs = paragraphs_of(read);
        ASSERT_EQ(paragraphs.size(), 6u) << read;
        EXPECT_EQ(paragraphs[0], "The towpath");
        EXPECT_TRUE(paragraphs[1].starts_with("The keepers walk the towpath every morning"));
        EXPECT_TRUE(paragraphs[1].ends_with("and any leak in the banks that the night has opened."))
            << paragraphs[1];
        EXPECT_EQ(paragraphs[2], "1");
        EXPECT_EQ(paragraphs[3], "Figure 1: Leaks found on each stretch.");
        EXPECT_TRUE(paragraphs[4].starts_with("The keepers walk the towpath every morning"));
        EXPECT_EQ(paragraphs[5], "2");
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace folionix::engine::ruled_tables
