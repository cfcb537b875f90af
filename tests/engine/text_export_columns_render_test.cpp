// Export to text and the office exports read LibreOffice's two-column pages as a reader does:
// a small table beside a column row by row (a table of its cells in the office files), and a
// list item that runs on from the foot of one column to the top of the next as one paragraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include <fmt/format.h>

#include "engine/office/export_office.hpp"
#include "engine/office/office_model.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "opened_for_export.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = "tests/data/paragraphs";

// The export commands' view of a document, with the readings these tests compare.
struct Opened : OpenedForExport {
    using OpenedForExport::OpenedForExport;

    std::string plain() const {
        const std::uint64_t first[] = {0};
        return export_text(text, first).value_or("");
    }

    // The text of each paragraph the Word, RTF and HTML writers are given, table rows as lines
    // of their cells.
    std::vector<std::string> paragraphs() const {
        std::vector<std::string> out;
        const std::vector<office::Page> pages = office_pages(*open, &text);  // the blocks' runs
        for (const office::Block& block : office::document_blocks(pages)) {
            std::string text;
            for (const office::Span& span : block.spans) {
                if (span.space_before)
                    text += ' ';
                text += office::span_text(span);
            }
            if (!text.empty())
                out.push_back(text);
        }
        return out;
    }
};

// Runs of white space as one space, none at either end.
std::string words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string out, word;
    while (in >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(words(line));
    return out;
}

TEST(TextExportColumns, SideTableIsReadRowByRowAfterTheColumnBesideIt) {
    const fs::path path = kFolder / "libreoffice-side-table.pdf";
    const std::vector<std::string> rows = {"Harbour 1990 2010 Rise", "North Bay 10.3 11.0 7%",
                                           "Seal Cove 11.3 12.2 8%", "Gull Rock 12.7 12.2 -4%",
                                           "West Point 8.4 10.1 20%"};
    // What a reader of the page gets: pdftotext's layout shows each row beside a line of the
    // text column.
    const std::string layout =
        folionix::testing::command_output("pdftotext -layout '" + path.string() + "' -");
    for (const std::string& row : rows)
        ASSERT_NE(words(layout).find(row), std::string::npos) << row;

    const Opened document(path);
    ASSERT_NE(document.open, nullptr);
    const std::vector<std::string> lines = lines_of(document.plain());
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    std::ptrdiff_t previous = at("dredged only at the end of the period.");
    ASSERT_LT(previous, std::ssize(lines)) << document.plain();
    EXPECT_EQ(at("Table 1: Catch in tonnes."), previous + 1) << document.plain();
    ++previous;
    for (const std::string& row : rows) {
        EXPECT_EQ(at(row), previous + 1) << row << "\n" << document.plain();
        previous = at(row);
    }
    EXPECT_EQ(at("The books agree with the office within"), previous + 1) << document.plain();
}

// The paragraphs of a Word file as python-docx reads them, one per line; empty when it is missing.
std::string docx_paragraphs(const std::vector<std::uint8_t>& docx) {
    const fs::path path = folionix::testing::unique_temp_path("list.docx");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(docx.data()), static_cast<std::streamsize>(docx.size()));
    const std::string text = folionix::testing::command_output(
        "/usr/bin/python3 -c \"import docx, sys\n"
        "print('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs if p.text))\" '" +
        path.string() + "' 2>&1");
    fs::remove(path);
    return text.find("No module named") == std::string::npos ? text : "";
}

// The long item starts at the foot of the first column, with several lines there or a single
// one, and goes on at the top of the second.
TEST(TextExportColumns, ListItemRunningIntoTheNextColumnIsOneParagraph) {
    const std::string item =
        "daily log books kept by the harbour masters, written on the day by people who saw the "
        "sea, which rarely leave a day out and often name the boats;";
    const std::array bullets{"•", "•", "•"};
    const std::array numbers{"1.", "2.", "3."};
    for (const auto& [file, marks] :
         {std::pair{"libreoffice-list-across-columns.pdf", bullets},
          std::pair{"libreoffice-numbered-across-columns.pdf", numbers},
          std::pair{"libreoffice-list-one-line-across-columns.pdf", bullets},
          std::pair{"libreoffice-numbered-one-line-across-columns.pdf", numbers}}) {
        SCOPED_TRACE(file);
        const Opened document(kFolder / file);
        ASSERT_NE(document.open, nullptr);
        const std::vector<std::string> paragraphs = document.paragraphs();
        const auto starts = [&](std::string_view text) {
            return std::find_if(paragraphs.begin(), paragraphs.end(),
                                [&](const std::string& p) { return words(p).starts_with(text); }) -
                   paragraphs.begin();
        };
        const std::ptrdiff_t at = starts(std::string(marks[1]) + " daily log books");
        ASSERT_LT(at, std::ssize(paragraphs)) << ::testing::PrintToString(paragraphs);
        EXPECT_EQ(words(paragraphs[at]), std::string(marks[1]) + " " + item);
        // The items before and after stay paragraphs of their own, and so does the body text
        // that follows the list in the second column.
        EXPECT_EQ(starts(std::string(marks[0]) + " letters sent"), at - 1);
        EXPECT_EQ(starts(std::string(marks[2]) + " printed almanacs"), at + 1);
        EXPECT_EQ(starts("The log books are the richest source."), at + 2);

        // Word's reader finds the item whole, between its neighbours.
        const auto docx = export_office_document(*document.open, OfficeKind::Docx, &document.text);
        ASSERT_TRUE(docx) << docx.error().to_string();
        const std::vector<std::string> read = lines_of(docx_paragraphs(*docx));
        if (read.empty())
            GTEST_SKIP() << "python-docx is not installed";
        const auto found = std::find(read.begin(), read.end(), std::string(marks[1]) + " " + item);
        ASSERT_TRUE(found != read.end() && found != read.begin() && found + 1 != read.end())
            << ::testing::PrintToString(read);
        EXPECT_TRUE(found[-1].starts_with(std::string(marks[0]) + " letters sent"));
        EXPECT_TRUE(found[1].starts_with(std::string(marks[2]) + " printed almanacs"));
    }
}

// Paragraphs that stand flush with their column's edge once they have wrapped (body text after
// its first-line indent, list items whose mark is followed by a space) go on from the foot of a
// column to the top of the next, and from the foot of a page onto the next page; a paragraph's
// indented first line and a list mark at the top of a column still start one.
TEST(TextExportColumns, ParagraphsRunOnFlushIntoTheNextColumnAndPage) {
    const Opened document(kFolder / "libreoffice-flush-list-across-columns.pdf");
    ASSERT_NE(document.open, nullptr);
    const std::vector<std::string> expected = {
        "Every harbour master writes a daily entry. The entries differ in form, but most of them "
        "name the wind, the state of the sea, the height of the morning tide and the vessels that "
        "entered or left the harbour.",
        "Soundings were taken by hand from a boat at the turn of the tide, and the master wrote "
        "each one down in the margin of the book. He took with him:",
        "\u2022 a boat and two oarsmen from the pilots;",
        "\u2022 lead lines marked every fathom with leather and cloth, and a lead armed with tallow "
        "to bring up the ground;",
        "\u2022 a chart of the harbour mouth.",
        "The soundings are the oldest figures of the harbour's depth. Read together over many "
        "years, these short notes form a record older than the official series and more detailed "
        "than the charts, which were drawn again only when the channel had moved.",
        "The letters are fewer but longer, and they often explain an entry that the book gives "
        "only as a word or two: a storm that kept the boats in, a wreck on the bar, a new light at "
        "the pier head, or the dredging of the channel after a dry summer had left it too shallow "
        "for the larger ships that came up the coast.",
        "The almanacs give the tides of each day as they were foretold, not as they came, and so "
        "they are read only beside the books, where the masters noted how far the water fell short "
        "of the printed figure or rose above it on the days of a strong westerly wind, which the "
        "almanacs could not foresee and the books record with care over more than a hundred years "
        "of entries, season after season, in the same hand for decades at a time."};
    std::vector<std::string> paragraphs;
    for (const std::string& paragraph : document.paragraphs())
        paragraphs.push_back(words(paragraph));
    EXPECT_EQ(paragraphs, expected);

    // Word's reader finds the same paragraphs.
    const auto docx = export_office_document(*document.open, OfficeKind::Docx, &document.text);
    ASSERT_TRUE(docx) << docx.error().to_string();
    std::vector<std::string> read;
    for (const std::string& line : lines_of(docx_paragraphs(*docx)))
        if (!line.empty())
            read.push_back(line);
    if (read.empty())
        GTEST_SKIP() << "python-docx is not installed";
    EXPECT_EQ(read, expected);
}

// The export `stem`.`extension` in `folder` written again by LibreOffice as a Word file (in a
// folder of its own, since the three kinds share a stem); gives that file's path.
fs::path word_again(const fs::path& folder, std::string_view stem, std::string_view extension) {
    const fs::path back = folder / fmt::format("back-{}", extension);
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && HOME='{0}' soffice -env:UserInstallation=file://{0}/profile --headless "
        "--convert-to 'docx:MS Word 2007 XML' --outdir '{1}' {2}.{3} >/dev/null 2>&1",
        folder.string(), back.string(), stem, extension));
    return back / fmt::format("{}.docx", stem);
}

// A Word file as python-docx reads it: each table's rows as lines of cells between "|", then
// the paragraphs that hold text; empty when python-docx is missing.
std::string docx_reading(const fs::path& path) {
    const std::string text = folionix::testing::command_output(
        "/usr/bin/python3 -c \"import docx, sys\n"
        "d = docx.Document(sys.argv[1])\n"
        "for t in d.tables:\n"
        "    print('table')\n"
        "    for r in t.rows: print('|'.join(c.text for c in r.cells))\n"
        "for p in d.paragraphs:\n"
        "    if p.text: print(p.text)\" '" +
        path.string() + "' 2>&1");
    return text.find("No module named") == std::string::npos ? text : "";
}

// The small table beside the first column comes out as a table of its rows and cells as the
// page shows them, in Word, RTF and HTML, also when LibreOffice reads each file back; the text
// of both columns stays paragraphs in reading order, the caption one of them.
TEST(OfficeExport, SideTableBesideATextColumnIsATableInEveryFormat) {
    const Opened document(kFolder / "libreoffice-side-table.pdf");
    ASSERT_NE(document.open, nullptr);
    const std::string expected =
        "table\n"
        "Harbour|1990|2010|Rise\nNorth Bay|10.3|11.0|7%\nSeal Cove|11.3|12.2|8%\n"
        "Gull Rock|12.7|12.2|-4%\nWest Point|8.4|10.1|20%\n"
        "Harbour catches\n"
        "The regional office counts the catch landed at each harbour every year, and the harbour "
        "masters note it in their own books. Both counts are set side by side in the table beside "
        "this column, for the two years that the books and the office cover in full.\n"
        "Most harbours landed more in the later year. The change is given as a share of the "
        "earlier catch, so that a small harbour and a large one can be read on the same scale. "
        "Where the two counts differ by more than a tenth, the books were checked again against "
        "the office's own records.\n"
        "The largest rise was at West Point, where a new quay opened in the second year. The only "
        "fall was at Gull Rock, whose channel silted up and was dredged only at the end of the "
        "period.\n"
        "Table 1: Catch in tonnes.\n"
        "The books agree with the office within a tenth in every harbour but one, and the one that "
        "differs is the smallest.\n";
    const fs::path folder = folionix::testing::unique_temp_path("side-table");
    fs::create_directories(folder);
    for (const auto& [kind, extension] : {std::pair{OfficeKind::Docx, "docx"},
                                          {OfficeKind::Rtf, "rtf"},
                                          {OfficeKind::Html, "html"}}) {
        const auto file = export_office_document(*document.open, kind, &document.text);
        ASSERT_TRUE(file) << file.error().to_string();
        std::ofstream(folder / fmt::format("side.{}", extension), std::ios::binary)
            .write(reinterpret_cast<const char*>(file->data()),
                   static_cast<std::streamsize>(file->size()));
    }
    const std::string read = docx_reading(folder / "side.docx");
    if (read.empty())
        GTEST_SKIP() << "python-docx is not installed";
    EXPECT_EQ(read, expected);
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (const char* extension : {"docx", "rtf", "html"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(docx_reading(word_again(folder, "side", extension)), expected);
    }
    fs::remove_all(folder);
}

// On the slide the same table's columns are as narrow as the page made them (the last 22 pt):
// each cell's text stays on one line in LibreOffice's rendering, every row on the line of its
// page row, so the table neither loses words to wrapping nor grows over the text under it.
TEST(OfficeSlides, SideTableCellsKeepTheirTextOnOneLine) {
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path path = kFolder / "libreoffice-side-table.pdf";
    const Opened document(path);
    ASSERT_NE(document.open, nullptr);
    const auto file = export_office_document(*document.open, OfficeKind::Pptx, &document.text);
    ASSERT_TRUE(file) << file.error().to_string();
    const fs::path folder = folionix::testing::unique_temp_path("side-table-slide");
    fs::create_directories(folder);
    std::ofstream(folder / "side.pptx", std::ios::binary)
        .write(reinterpret_cast<const char*>(file->data()),
               static_cast<std::streamsize>(file->size()));
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && HOME='{0}' soffice -env:UserInstallation=file://{0}/profile --headless "
        "--convert-to pdf side.pptx >/dev/null 2>&1 && pdftotext -raw side.pdf side.txt",
        folder.string()));
    const fs::path slide = folder / "side.pdf";
    ASSERT_TRUE(fs::exists(slide));

    // Every word of the page comes back, in order, and none is drawn over another.
    struct Figures {
        double share = -1;
        int words = 0;
    };
    const auto output = [](const std::string& command) {
        std::istringstream in(folionix::testing::command_output(command));
        Figures f;
        in >> f.share >> f.words;
        return f;
    };
    EXPECT_EQ(output(fmt::format("python3 tests/engine/office_words.py '{}' '{}'", path.string(),
                                 (folder / "side.txt").string()))
                  .share,
              1.0);
    const auto overlap = [&](const fs::path& pdf) {
        return output(fmt::format("python3 tests/engine/office_overlap.py '{}'", pdf.string()));
    };
    const auto page = overlap(path);
    const auto drawn = overlap(slide);
    EXPECT_EQ(drawn.share, 0.0);
    EXPECT_EQ(drawn.words, page.words);

    // The words of each row, whole and at one height: a wrapped cell breaks a word ("199"
    // over "0") or sets its last words a line lower.
    std::multimap<std::string, double> tops;
    const std::string boxes =
        folionix::testing::command_output(fmt::format("pdftotext -bbox '{}' -", slide.string()));
    const std::regex word(
        R"re(<word xMin="[^"]+" yMin="([-\d.]+)" xMax="[^"]+" yMax="[^"]+">([^<]*)<)re");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it)
        tops.emplace((*it)[2].str(), std::stod((*it)[1].str()));
    // Each row found by a figure no other row holds.
    const std::vector<std::vector<std::string>> rows = {
        {"1990", "Harbour", "2010", "Rise"},
        {"10.3", "North", "Bay", "11.0", "7%"},
        {"11.3", "Seal", "Cove", "12.2", "8%"},
        {"12.7", "Gull", "Rock", "12.2", "-4%"},
        {"8.4", "West", "Point", "10.1", "20%"}};
    std::optional<double> previous;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.front());
        ASSERT_EQ(tops.count(row.front()), 1u);
        const double top = tops.find(row.front())->second;
        for (const std::string& text : row) {
            const auto found = tops.equal_range(text);
            EXPECT_TRUE(std::any_of(found.first, found.second,
                                    [&](const auto& w) { return std::abs(w.second - top) < 1; }))
                << text;
        }
        // A row a line high, as on the page (12 pt apart there).
        if (previous) {
            EXPECT_NEAR(top - *previous, 12, 1);
        }
        previous = top;
    }
    fs::remove_all(folder);
}

// A report's side table (a label and four figures a row, the labels drawn first as a column of
// their own, then the figures, some rows cell by cell): each row comes out whole, in Export to
// text as a line, in Word, RTF and HTML as a row of five cells (also when LibreOffice reads the
// file back), and on the slide as a row at one height, none drawn over another.
const fs::path kReport =
    folionix::testing::kCorpus / "from-users/chrome-text-selection-markedContent.pdf";
const std::vector<std::string> kReportRows = {"|2024|2025e|2026e|2027e",
                                              "Revenue|275.5|295.6|319.4|330.7",
                                              "growth-%|-14%|7%|8%|4%",
                                              "EBITA|8.8|10.3|12.2|12.7",
                                              "EBITA-%|3.2 %|3.5 %|3.8 %|3.8 %",
                                              "Net income|4.4|5.6|7.1|7.5",
                                              "EPS (adj.)|0.43|0.63|0.80|0.84",
                                              "P/E (adj.)|16.5|11.9|9.4|8.9",
                                              "P/B|1.5|1.5|1.4|1.3",
                                              "Dividend yield-%|7.0 %|6.8 %|7.1 %|7.2 %",
                                              "EV/EBIT (adj.)|11.4|9.4|7.9|7.5",
                                              "EV/EBITDA|6.1|5.7|5.0|4.7",
                                              "EV/S|0.3|0.3|0.3|0.3"};

std::string spaced(const std::string& row) {
    std::string out = row;
    std::replace(out.begin(), out.end(), '|', ' ');
    return words(out);
}

TEST(TextExportColumns, ReportSideTableIsReadRowByRow) {
    FOLIONIX_REQUIRE_CORPUS();
    const Opened document(kReport);
    ASSERT_NE(document.open, nullptr);
    const std::string plain = document.plain();
    const std::vector<std::string> lines = lines_of(plain);
    std::ptrdiff_t previous = -1;
    for (const std::string& row : kReportRows) {
        const auto at = std::find(lines.begin(), lines.end(), spaced(row)) - lines.begin();
        ASSERT_LT(at, std::ssize(lines)) << spaced(row) << "\n" << plain;
        EXPECT_GT(at, previous) << spaced(row);
        previous = at;
    }
    ASSERT_LT(previous + 1, std::ssize(lines));
    EXPECT_EQ(lines[static_cast<std::size_t>(previous) + 1], "Source: Inderes");
}

// The rows of the tables in a Word file as python-docx reads them, their cells parted by "|".
std::vector<std::string> docx_rows(const fs::path& path) {
    std::vector<std::string> rows;
    std::istringstream in(docx_reading(path));
    for (std::string line; std::getline(in, line);)
        if (std::count(line.begin(), line.end(), '|') >= 1)
            rows.push_back(line);
    return rows;
}

TEST(OfficeExport, ReportSideTableRowsAreWholeInEveryFormat) {
    FOLIONIX_REQUIRE_CORPUS();
    const Opened document(kReport);
    ASSERT_NE(document.open, nullptr);
    const fs::path folder = folionix::testing::unique_temp_path("report-table");
    fs::create_directories(folder);
    for (const auto& [kind, extension] : {std::pair{OfficeKind::Docx, "docx"},
                                          {OfficeKind::Rtf, "rtf"},
                                          {OfficeKind::Html, "html"},
                                          {OfficeKind::Pptx, "pptx"}}) {
        const auto file = export_office_document(*document.open, kind, &document.text);
        ASSERT_TRUE(file) << file.error().to_string();
        std::ofstream(folder / fmt::format("report.{}", extension), std::ios::binary)
            .write(reinterpret_cast<const char*>(file->data()),
                   static_cast<std::streamsize>(file->size()));
    }
    if (docx_reading(folder / "report.docx").empty())
        GTEST_SKIP() << "python-docx is not installed";
    // One table of thirteen rows of five cells, the header's years in cells of their own.
    EXPECT_EQ(docx_rows(folder / "report.docx"), kReportRows);
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (const char* extension : {"docx", "rtf", "html"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(docx_rows(word_again(folder, "report", extension)), kReportRows);
    }

    // The slide as LibreOffice draws it: each row's words at one height, rows one under another
    // from the header down, and no word of the page over another.
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && HOME='{0}' soffice -env:UserInstallation=file://{0}/profile --headless "
        "--convert-to pdf report.pptx >/dev/null 2>&1",
        folder.string()));
    const fs::path slide = folder / "report.pdf";
    ASSERT_TRUE(fs::exists(slide));
    const std::string overlap = folionix::testing::command_output(
        fmt::format("python3 tests/engine/office_overlap.py '{}'", slide.string()));
    EXPECT_EQ(std::atof(overlap.c_str()), 0.0) << overlap;
    struct Word {
        double x, top;
        std::string text;
    };
    std::vector<Word> drawn;
    const std::string boxes =
        folionix::testing::command_output(fmt::format("pdftotext -bbox '{}' -", slide.string()));
    const std::regex word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="[^"]+" yMax="[^"]+">([^<]*)<)re");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it)
        drawn.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str()), (*it)[3].str()});
    // The table stands right of the page's text columns.
    std::erase_if(drawn, [](const Word& w) { return w.x < 660; });
    std::optional<double> previous;
    for (const std::string& row : kReportRows) {
        SCOPED_TRACE(row);
        std::istringstream in(spaced(row));
        std::vector<std::string> texts;
        for (std::string text; in >> text;)
            texts.push_back(text);
        // The row's first word: the highest one below the previous row.
        std::optional<double> found;
        for (const Word& w : drawn) {
            if (w.text == texts.front() && (!previous || w.top > *previous + 1))
                found = std::min(found.value_or(w.top), w.top);
        }
        ASSERT_TRUE(found);
        const double top = *found;
        for (const std::string& text : texts)
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Word& w) {
                return w.text == text && std::abs(w.top - top) < 1;
            })) << text;
        if (previous) {
            EXPECT_GT(top - *previous, 10);
        }
        previous = top;
    }
    fs::remove_all(folder);
}

// The tables python-docx reads in an exported Word file, -1 when python-docx is missing.
int docx_table_count(const fs::path& path) {
    const std::string out = folionix::testing::command_output(
        "/usr/bin/python3 -c \"import docx, sys\n"
        "print(len(docx.Document(sys.argv[1]).tables))\" '" +
        path.string() + "' 2>&1");
    return out.find("No module named") == std::string::npos ? std::atoi(out.c_str()) : -1;
}

// A list whose markers stand in a column of their own and lines of a formula whose pieces line
// up with the next line's come out as paragraphs; a list of symbols beside their meanings
// stays a table.
TEST(OfficeExport, ListsAndFormulasAreNoTables) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        fs::path document;
        const char* pages;  // cut out by qpdf, or all of them
        bool tables;
    };
    const Case cases[] = {
        // Bullets set further from their items' text than an em.
        {folionix::testing::kCorpus / "annots/stamp-with-ap.pdf", nullptr, false},
        // Headings whose numbers stand apart, and a list of dashes before one word each.
        {folionix::testing::kCorpus / "damaged/issue-202-damaged.pdf", nullptr, false},
        // Display formulas: fractions, sums with their limits, cases.
        {folionix::testing::kCorpus / "big/geotopo-117-pages.pdf", "45-50", false},
        // Figure credits: "Abb." and a number before each credit, dashes before its parts.
        {folionix::testing::kCorpus / "big/geotopo-117-pages.pdf", "109", false},
        {folionix::testing::kCorpus / "big/geotopo-117-pages.pdf", "112-114", true},
    };
    const fs::path folder = folionix::testing::unique_temp_path("office-no-tables");
    fs::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.document.string(), c.pages ? c.pages : ""));
        fs::path path = c.document;
        if (c.pages) {
            path = folder / fmt::format("pages-{}.pdf", c.pages);
            folionix::testing::command_output(fmt::format("qpdf --empty --pages '{}' {} -- '{}'",
                                                          c.document.string(), c.pages,
                                                          path.string()));
        }
        const Opened document(path);
        ASSERT_NE(document.open, nullptr);
        const auto file = export_office_document(*document.open, OfficeKind::Docx, &document.text);
        ASSERT_TRUE(file) << file.error().to_string();
        const fs::path docx = folder / "read.docx";
        std::ofstream(docx, std::ios::binary)
            .write(reinterpret_cast<const char*>(file->data()),
                   static_cast<std::streamsize>(file->size()));
        const int tables = docx_table_count(docx);
        if (tables < 0)
            GTEST_SKIP() << "python-docx is not installed";
        if (c.tables)
            EXPECT_GT(tables, 0);
        else
            EXPECT_EQ(tables, 0);
    }
    fs::remove_all(folder);
}


// A page of tracemonkey.pdf cut out by qpdf into `folder`.
fs::path paper_page(int page, const fs::path& folder) {
    const fs::path out = folder / fmt::format("tracemonkey-{}.pdf", page);
    folionix::testing::command_output(fmt::format(
        "qpdf --empty --pages '{}' {} -- '{}'",
        (folionix::testing::kCorpus / "from-users/tracemonkey.pdf").string(), page, out.string()));
    return out;
}

// `document` exported as `extension` into its folder, and for slides LibreOffice's PDF of them.
fs::path saved(const Opened& document, const fs::path& path, OfficeKind kind, std::string_view extension) {
    const auto file = export_office_document(*document.open, kind, &document.text);
    if (!file)
        return {};
    const fs::path out = fs::path(path).replace_extension(extension);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    return out;
}

fs::path slides_pdf(const fs::path& pptx) {
    const fs::path folder = pptx.parent_path();
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && HOME='{0}' soffice -env:UserInstallation=file://{0}/profile --headless "
        "--convert-to pdf --outdir slides '{1}' >/dev/null 2>&1",
        folder.string(), pptx.filename().string()));
    return folder / "slides" / fs::path(pptx.filename()).replace_extension(".pdf");
}

// A word of pdftotext's XHTML with its entities read.
std::string unescaped(std::string text) {
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                    {"&#39;", "'"}, {"&amp;", "&"}})
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::strlen(entity), c);
    return text;
}

// The words of a rendered PDF as `pdftotext -bbox` gives them, gathered into lines: words whose
// tops lie within a point of each other, left to right.
std::vector<std::string> drawn_lines(const fs::path& pdf) {
    struct Word {
        double x, top;
        std::string text;
    };
    std::vector<Word> drawn;
    const std::string boxes =
        folionix::testing::command_output(fmt::format("pdftotext -bbox '{}' -", pdf.string()));
    const std::regex word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="[^"]+" yMax="[^"]+">([^<]*)<)re");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it)
        drawn.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str()), (*it)[3].str()});
    std::stable_sort(drawn.begin(), drawn.end(), [](const Word& a, const Word& b) { return a.top < b.top; });
    std::vector<std::vector<Word>> rows;
    for (const Word& w : drawn) {
        if (rows.empty() || w.top > rows.back().front().top + 1)
            rows.emplace_back();
        rows.back().push_back(w);
    }
    std::vector<std::string> lines;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
        std::string line;
        for (const Word& w : row)
            line += (line.empty() ? "" : " ") + unescaped(w.text);
        lines.push_back(line);
    }
    return lines;
}

double overprinted(const fs::path& pdf) {
    return std::atof(folionix::testing::command_output(
                         fmt::format("python3 tests/engine/office_overlap.py '{}'", pdf.string()))
                         .c_str());
}

// tracemonkey's page 3 sets two code listings in a typewriter face, each instruction with its
// comment beside it; the x86 one draws its instructions first, then the comments in a column
// of their own. Export to text reads each instruction with its comment, and on the slide, as
// LibreOffice draws it, each stays one line with its comment in the page's column (no wrapped
// or joined lines, no word over another).
TEST(OfficeSlides, CodeLinesKeepTheirCommentsOnOneLine) {
    FOLIONIX_REQUIRE_CORPUS();
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const fs::path folder = folionix::testing::unique_temp_path("code-slide");
    fs::create_directories(folder);
    const fs::path page = paper_page(3, folder);
    const Opened document(page);
    ASSERT_NE(document.open, nullptr);
    const std::vector<std::string> code = {
        "v0 := ld state[748] // load primes from the trace activation record",
        "v1 := ld state[764] // load k from the trace activation record",
        "v6 := js_Array_set(v0, v2, false) // call function to set array element",
        "mov edx, ebx(748) // load primes from the trace activation record",
        "mov eax, edx(4) // (*) load object class word for primes",
        "push esi // push first argument for call",
        "mov ecx, ebp(-4) // restore ecx"};
    const std::vector<std::string> text = lines_of(document.plain());
    const fs::path slide = slides_pdf(saved(document, page, OfficeKind::Pptx, ".pptx"));
    ASSERT_TRUE(fs::exists(slide));
    const std::vector<std::string> drawn = drawn_lines(slide);
    for (const std::string& line : code) {
        EXPECT_NE(std::find(text.begin(), text.end(), line), text.end()) << line;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line;
    }
    EXPECT_EQ(overprinted(slide), 0.0);
    fs::remove_all(folder);
}

// tracemonkey's Figure 13 draws its 26 benchmark names as a column of their own, then each
// row's nine figures as a line, 3.7 to 9.9 line heights right of the names, no row drawn across
// that gap; two rows hold "-" for figures they lack. Its head row names the nine figure columns,
// each name flush right over its figures, nothing over the benchmark names. Each name comes out
// with its figures and the head row whole: a line of Export to text, a table row in Word (also
// RTF and HTML read back by LibreOffice), the head the table's first row with a cell per column,
// and on the slide one line.
TEST(OfficeExport, BenchmarkNamesStayWithTheirFiguresInEveryFormat) {
    FOLIONIX_REQUIRE_CORPUS();
    const fs::path folder = folionix::testing::unique_temp_path("benchmark-table");
    fs::create_directories(folder);
    const fs::path page = paper_page(12, folder);
    const Opened document(page);
    ASSERT_NE(document.open, nullptr);
    const std::vector<std::string> rows = {"3d-cube|25|27|29|3|0|1.1|1.1|1.2|2.20x",
                                           "access-binary-trees|0|0|0|5|0|-|-|-|0.93x",
                                           "bitops-3bit-bits-in-byte|2|2|2|0|0|1.0|1.0|1.0|25.47x",
                                           "controlflow-recursive|0|0|0|1|0|-|-|-|0.98x",
                                           "string-validate-input|6|10|13|1|0|1.7|1.3|2.2|1.86x"};
    const std::string head =
        "|Loops|Trees|Traces|Aborts|Flushes|Trees/Loop|Traces/Tree|Traces/Loop|Speedup";
    const std::vector<std::string> text = lines_of(document.plain());
    for (const std::string& row : rows)
        EXPECT_NE(std::find(text.begin(), text.end(), spaced(row)), text.end()) << spaced(row);
    EXPECT_NE(std::find(text.begin(), text.end(), spaced(head)), text.end()) << spaced(head);

    for (const auto& [kind, extension] : {std::pair{OfficeKind::Docx, ".docx"},
                                          {OfficeKind::Rtf, ".rtf"},
                                          {OfficeKind::Html, ".html"},
                                          {OfficeKind::Pptx, ".pptx"}})
        ASSERT_FALSE(saved(document, page, kind, extension).empty()) << extension;
    // The table's rows from its head row down, no others.
    const auto benchmark_rows = [&head](const fs::path& docx) {
        std::vector<std::string> found;
        for (const std::string& row : docx_rows(docx))
            if (std::count(row.begin(), row.end(), '|') == 9 &&
                (row.find('x') != std::string::npos || row == head || !found.empty()))
                found.push_back(row);
        return found;
    };
    if (docx_reading(fs::path(page).replace_extension(".docx")).empty())
        GTEST_SKIP() << "python-docx is not installed";
    const std::vector<std::string> word = benchmark_rows(fs::path(page).replace_extension(".docx"));
    ASSERT_EQ(word.size(), 27u);
    EXPECT_EQ(word.front(), head);
    for (const std::string& row : rows)
        EXPECT_NE(std::find(word.begin(), word.end(), row), word.end()) << row;
    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (const char* extension : {"docx", "rtf", "html"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(benchmark_rows(word_again(folder, page.stem().string(), extension)), word);
    }
    const fs::path slide = slides_pdf(fs::path(page).replace_extension(".pptx"));
    ASSERT_TRUE(fs::exists(slide));
    const std::vector<std::string> drawn = drawn_lines(slide);
    for (const std::string& row : rows)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), spaced(row)), drawn.end()) << spaced(row);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), spaced(head)), drawn.end()) << spaced(head);
    EXPECT_EQ(overprinted(slide), 0.0);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace folionix::engine
