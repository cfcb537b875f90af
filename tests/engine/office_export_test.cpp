// Office files made from positioned text: the reading order and heading rules every writer
// shares, the exact HTML and RTF text, and packages that a real ZIP reader takes apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "codec/encode.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "engine/office/export_office.hpp"
#include "filters/flate_encode.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/slide_table_fit.hpp"
#include "engine/office/table_detection.hpp"
#include "engine/office/written_words.hpp"
#include "engine/office/zip_writer.hpp"
#include "engine/office/ooxml_package.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine::office {
namespace {

TextRun run_at(std::string text, double top, double left, double size = 11) {
    TextRun run;
    run.text = std::move(text);
    run.x0 = left;
    run.x1 = left + 100;
    run.y1 = top;
    run.y0 = top - size;
    run.font_size = size;
    return run;
}

std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

PictureBytes picture_bytes(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// The bytes of an export that must succeed.
const std::vector<std::uint8_t>& bytes_of(const Result<std::vector<std::uint8_t>>& result) {
    static const std::vector<std::uint8_t> none;
    if (!result) ADD_FAILURE() << result.error().to_string();
    return result ? *result : none;
}
std::string as_text(const Result<std::vector<std::uint8_t>>& result) { return as_text(bytes_of(result)); }

// Lists the archive with Python's zipfile, which checks every CRC and parses each XML part.
std::string python_listing(const std::vector<std::uint8_t>& archive, std::string_view name) {
    const auto path = folionix::testing::unique_temp_path(name);
    const auto listing = folionix::testing::unique_temp_path(std::string(name) + ".txt");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    const std::string command = fmt::format(
        "python3 -c \"import sys,zipfile,xml.dom.minidom as m\n"
        "z=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
        "[m.parseString(z.read(n)) for n in z.namelist() if n.endswith(('.xml','.rels'))]\n"
        "print(' '.join(i.filename+':'+str(i.compress_type) for i in z.infolist()))\" '{}' > '{}'",
        path.string(), listing.string());
    const int status = std::system(command.c_str());
    std::ifstream in(listing);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    std::filesystem::remove(listing);
    return status == 0 ? text : "python failed: " + text;
}

std::string python_listing(const Result<std::vector<std::uint8_t>>& archive, std::string_view name) {
    return python_listing(bytes_of(archive), name);
}

// One part of the archive, as Python's zipfile reads it.
std::string python_part(const std::vector<std::uint8_t>& archive, std::string_view part) {
    const auto path = folionix::testing::unique_temp_path("part.zip");
    const auto out = folionix::testing::unique_temp_path("part.txt");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    const std::string command =
        fmt::format("python3 -c \"import sys,zipfile\nsys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1])"
                    ".read(sys.argv[2]))\" '{}' '{}' > '{}'",
                    path.string(), part, out.string());
    const int status = std::system(command.c_str());
    std::ifstream in(out, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    std::filesystem::remove(out);
    return status == 0 ? text : "python failed";
}

std::string python_part(const Result<std::vector<std::uint8_t>>& archive, std::string_view part) {
    return python_part(bytes_of(archive), part);
}

// Paragraphs a Word reader reads as paragraphs, whatever else the page holds: only turned text
// and pictures lying over text keep their place, the pictures behind the text.
TEST(OfficeExport, WordFlowsTextAndPlacesOnlyTurnedTextAndCoveringPictures) {
    Page flowing;
    flowing.width = 612;
    flowing.height = 792;
    flowing.runs = {run_at("Plain", 700, 72), run_at("Text", 680, 72)};
    Page turned = flowing;
    turned.runs[1].angle = 90;
    // A turned title twice the body size or more lies behind the other text.
    turned.runs.push_back(run_at("Title", 400, 72, 30));
    turned.runs.back().angle = 90;
    Page pictured = flowing;
    PageImage photo;
    photo.data = picture_bytes({0x89, 'P', 'N', 'G'});
    photo.format = "png";
    photo.x0 = 60, photo.y0 = 600, photo.x1 = 300, photo.y1 = 720;  // under both lines
    photo.width = 240, photo.height = 120;
    pictured.images = {photo};
    const auto docx = write_docx({flowing, turned, pictured}, "t");
    const std::string document = python_part(docx, "word/document.xml");
    EXPECT_NE(document.find("<w:p><w:r><w:rPr><w:sz w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\">Plain"),
              std::string::npos)
        << document;
    // The turned run alone is a box; the ids count the placed items only.
    EXPECT_NE(document.find("<v:rect id=\"Text1\" style=\"position:absolute;margin-left:116.500pt;"
                            "margin-top:112.000pt;width:11.000pt;height:11.000pt;rotation:270.000;z-index:1;"),
              std::string::npos);
    EXPECT_NE(document.find("<v:rect id=\"Text2\""), std::string::npos);
    EXPECT_NE(document.find("rotation:270.000;z-index:-2;"), std::string::npos) << document;
    EXPECT_EQ(document.find("<v:rect id=\"Text3\""), std::string::npos);
    EXPECT_NE(document.find("behindDoc=\"1\""), std::string::npos);
    EXPECT_EQ(document.find("<wp:inline>"), std::string::npos);

    // python-docx reads every upright line of every page as a paragraph of the body.
    const auto path = folionix::testing::unique_temp_path("flow.docx");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes_of(docx).data()), static_cast<std::streamsize>(bytes_of(docx).size()));
    const std::string paragraphs = folionix::testing::command_output(
        "/usr/bin/python3 -c \"import docx, sys\n"
        "print('|'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs if p.text))\" '" + path.string() + "' 2>&1");
    std::filesystem::remove(path);
    if (paragraphs.find("No module named") != std::string::npos) GTEST_SKIP() << "python-docx is not installed";
    EXPECT_EQ(paragraphs, "Plain|Text|Plain|Plain|Text\n");
}

TEST(OfficeExport, ReadingOrderHeadingsAndBodySize) {
    Page first;
    first.runs = {run_at("Lower", 500, 72), run_at("Title", 700, 72, 30), run_at("Same top", 600, 72)};
    PageImage image;
    image.y1 = 600;
    image.x0 = 72;
    first.images.push_back(image);
    const std::vector<Page> pages{first, Page{}, Page{}};
    const std::vector<Block> blocks = document_blocks(pages);
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0].run->text, "Title");
    EXPECT_EQ(blocks[0].heading, 1);
    EXPECT_EQ(blocks[1].run->text, "Same top");  // text before an image with the same corner
    EXPECT_EQ(blocks[2].kind, Block::Kind::Image);
    EXPECT_EQ(blocks[3].run->text, "Lower");
    EXPECT_EQ(blocks[4].kind, Block::Kind::PageBreak);  // an empty page keeps its break
    EXPECT_EQ(blocks[5].kind, Block::Kind::PageBreak);

    Page sizes;
    sizes.runs = {run_at(std::string(300, 'a'), 10, 0, 10.2), run_at(std::string(200, 'b'), 10, 0, 12)};
    EXPECT_EQ(body_font_size({sizes}), 10);
    EXPECT_EQ(body_font_size({}), 11);

    struct Case {
        std::string text;
        double size;
        bool bold;
        int level;
    };
    const Case cases[] = {{"Results", 11, true, 2},     {"Results.", 11, true, 0},
                          {std::string(80, 'x'), 11, true, 0}, {std::string(250, 'x'), 40, false, 0},
                          {"Big", 17.6, false, 1},      {"Bigger", 13.75, false, 2},
                          {"nan", std::nan(""), true, 0}};
    for (const Case& c : cases) {
        TextRun run = run_at(c.text, 0, 0, c.size);
        run.bold = c.bold;
        EXPECT_EQ(heading_level(run, 11), c.level) << c.text;
    }
}

// A piece of a line: its text from `left` to `right`, its box as tall as its size.
TextRun piece(std::string text, double left, double right, double top, double size = 11,
              bool bold = false) {
    TextRun run = run_at(std::move(text), top, left, size);
    run.x1 = right;
    run.bold = bold;
    return run;
}

// What the outside saw in a browser-made article: one sentence in three styled pieces over two
// lines, a footnote mark raised after its word, and a sidebar heading beside the second line.
TEST(OfficeExport, LinesOfOneParagraphBecomeOneParagraph) {
    Page page;
    page.width = 612;
    page.height = 792;
    page.runs = {piece("Lumen", 72, 100, 700),
                 piece("is a", 103, 125, 700),
                 piece("JavaScript library", 128, 220, 700, 11, true),
                 piece("that renders", 223, 290, 700),
                 piece("1", 291, 294, 703, 6),
                 piece("Related", 400, 470, 693, 16, true),
                 piece("PDF pages.", 72, 130, 687),
                 piece("Second paragraph.", 72, 170, 650)};
    const std::vector<Block> blocks = page_blocks(page);
    std::vector<std::string> paragraphs;
    for (const Block& block : blocks) {
        std::string text;
        for (const Span& span : block.spans) text += (span.space_before ? " " : "") + span.run->text;
        paragraphs.push_back(fmt::format("{}:{}", block.heading, text));
    }
    EXPECT_EQ(paragraphs, (std::vector<std::string>{
                              "0:Lumen is a JavaScript library that renders1 PDF pages.",
                              "2:Related", "0:Second paragraph."}));

    // Word reads one paragraph of styled runs: unzipped with zipfile and checked by xmllint.
    const std::string xml = python_part(write_docx({page}, "t"), "word/document.xml");
    const auto path = folionix::testing::unique_temp_path("paragraphs.xml");
    std::ofstream(path) << xml;
    EXPECT_EQ(folionix::testing::command_output("xmllint --noout '" + path.string() + "' 2>&1"), "");
    std::filesystem::remove(path);
    std::size_t count = 0;
    for (std::size_t at = xml.find("<w:p>"); at != std::string::npos; at = xml.find("<w:p>", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << xml;
    EXPECT_NE(xml.find("<w:r><w:rPr><w:b/><w:sz w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\"> "
                       "JavaScript library</w:t></w:r><w:r><w:rPr><w:sz w:val=\"22\"/></w:rPr>"
                       "<w:t xml:space=\"preserve\"> that renders</w:t></w:r>"),
              std::string::npos)
        << xml;

    const std::string html = as_text(write_html({page}, "t"));
    EXPECT_NE(html.find("<p>Lumen is a <strong>JavaScript library</strong> that renders1 PDF "
                        "pages.</p>\n<h2>Related</h2>\n<p>Second paragraph.</p>\n"),
              std::string::npos)
        << html;
}

// Lines in the text extraction's order, two columns: list items stand apart from each other
// and from the body, an item's lines at its hang join it, the indented first line of a
// paragraph after a one-line item is not taken for the item's, and an item that runs on at the
// top of the next column, at its hang there, stays one paragraph.
TEST(OfficeExport, ListItemsAreParagraphsOfTheirOwnAcrossColumns) {
    struct Line {
        const char* text;
        double left, right, top;
    };
    const Line lines[] = {{"Three sources:", 72, 200, 700},
                          {"\u2022 letters;", 75, 150, 688},
                          {"\u2022 log books kept by the", 75, 272, 676},
                          {"masters, which rarely", 84, 272, 664},
                          {"leave a day out;", 84, 200, 652},
                          {"\u2022 almanacs.", 75, 150, 640},
                          {"Body starts here", 82, 272, 628},
                          {"and goes on.", 72, 200, 616},
                          {"2. tide tables printed", 75, 272, 604},
                          {"in the harbour towns", 84, 272, 592},
                          {"and sold each year.", 312, 450, 700},
                          {"The end of it.", 300, 500, 688},
                          {"More body text.", 300, 500, 676}};
    Page page;
    page.width = 612;
    page.height = 792;
    for (const Line& line : lines) {
        page.runs.push_back(piece(line.text, line.left, line.right, line.top));
        page.runs.back().line = static_cast<std::uint32_t>(page.runs.size());
    }
    std::vector<std::string> paragraphs;
    for (const Block& block : page_blocks(page)) {
        std::string text;
        for (const Span& span : block.spans) text += (span.space_before ? " " : "") + span.run->text;
        paragraphs.push_back(text);
    }
    EXPECT_EQ(paragraphs, (std::vector<std::string>{
                              "Three sources:", "\u2022 letters;",
                              "\u2022 log books kept by the masters, which rarely leave a day out;",
                              "\u2022 almanacs.", "Body starts here and goes on.",
                              "2. tide tables printed in the harbour towns and sold each year.",
                              "The end of it. More body text."}));
}

// A caption hangs after its label: its second line stands under the text after "Abbildung 1.10:".
// A word broken at the end of the first line carries the caption on there; without one, a line
// standing that far in is no line of the paragraph above it.
TEST(OfficeExport, ACaptionHangingAfterItsLabelGoesOnAtABrokenWord) {
    struct Case {
        const char* first;
        const char* second;
        double second_left;
        std::vector<std::string> paragraphs;
    };
    const Case cases[] = {
        {"Abbildung 1.10: Die unbeschr\u00e4nkte Komponente, die be-", "schr\u00e4nkte \u00e4u\u00dfere.",
         140, {"Abbildung 1.10: Die unbeschr\u00e4nkte Komponente, die beschr\u00e4nkte \u00e4u\u00dfere."}},
        {"Abbildung 1.10: Die unbeschr\u00e4nkte Komponente, die", "beschr\u00e4nkte \u00e4u\u00dfere.",
         140, {"Abbildung 1.10: Die unbeschr\u00e4nkte Komponente, die", "beschr\u00e4nkte \u00e4u\u00dfere."}},
        // Set out further right than the line above reaches, it stands beside the caption.
        {"Abbildung 1.10: Die be-", "schr\u00e4nkte.", 200,
         {"Abbildung 1.10: Die be-", "schr\u00e4nkte."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Page page;
        page.width = 612;
        page.height = 792;
        page.runs = {piece(c.first, 72, 190, 700, 9), piece(c.second, c.second_left, 260, 689, 9)};
        page.runs[0].line = 1;
        page.runs[1].line = 2;
        std::vector<std::string> paragraphs;
        for (const Block& block : page_blocks(page)) {
            std::string text;
            for (const Span& span : block.spans)
                text += (span.space_before ? " " : "") + std::string(span_text(span));
            paragraphs.push_back(text);
        }
        EXPECT_EQ(paragraphs, c.paragraphs);
    }
}

// An item of a single line at the foot of a column has no wrapped line to give its hang: the
// line at the top of the next column carries it on when it stands where the item's text starts
// after the marker, and the item's line ends no sentence.
TEST(OfficeExport, ListItemOfOneLineRunsOnInTheNextColumnAtItsText) {
    struct Case {
        const char* item;
        double next_left;
        bool joins;
    };
    for (const Case& c : {Case{"log books kept by the", 324, true},
                          Case{"log books kept by them.", 324, false},
                          Case{"log books kept by the", 312, false}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.item, c.next_left));
        Page page;
        page.width = 612;
        page.height = 792;
        page.runs = {piece("Body text of the column.", 72, 272, 628),
                     piece("\u2022", 75, 80, 616),
                     piece(std::string(" ") + c.item, 84, 272, 616),
                     piece("masters, which rarely", c.next_left, 450, 700),
                     piece("leave a day out;", c.next_left, 420, 688),
                     piece("More body text.", 312, 500, 676)};
        page.runs[2].item_text = 84;  // the text extraction's word: where the item's text starts
        const std::uint32_t line_of[] = {1, 2, 2, 3, 4, 5};  // the marker and its text share a line
        for (std::size_t k = 0; k < page.runs.size(); ++k) page.runs[k].line = line_of[k];
        std::vector<std::string> paragraphs;
        for (const Block& block : page_blocks(page)) {
            std::string text;
            for (const Span& span : block.spans) text += (span.space_before ? " " : "") + span.run->text;
            paragraphs.push_back(text);
        }
        ASSERT_GE(paragraphs.size(), 2u);
        const std::string item = std::string("\u2022 ") + c.item;
        EXPECT_EQ(paragraphs[1], c.joins ? item + " masters, which rarely leave a day out;" : item);
    }
}

// Paragraphs set with no space between them part where a line is indented after a line that
// ends a sentence or stops short; an indented line after a full line that runs on, or a short
// line ending a sentence followed by a flush line, stays in the paragraph.
TEST(OfficeExport, AFirstLineIndentOpensAParagraph) {
    struct Case {
        const char* end;  // the second line's text
        double end_right;
        double next_left;
        std::size_t paragraphs;
    };
    for (const Case& c : {Case{"and so the", 272, 84, 1}, Case{"ends here.", 150, 84, 2},
                          Case{"ends a sentence here.", 272, 84, 2}, Case{"stops short", 150, 84, 2},
                          Case{"ends here.", 150, 72, 1}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.end, c.next_left));
        Page page;
        page.width = 612;
        page.height = 792;
        page.runs = {piece("A paragraph under the figure opens", 84, 272, 500, 10),
                     piece(c.end, 72, c.end_right, 488, 10),
                     piece("Next line of text set in the column", c.next_left, 272, 476, 10),
                     piece("and its second line.", 72, 200, 464, 10)};
        for (std::size_t k = 0; k < page.runs.size(); ++k) page.runs[k].line = static_cast<std::uint32_t>(k + 1);
        EXPECT_EQ(page_blocks(page).size(), c.paragraphs);
    }
}

// A grid of runs: `rows` lines of cells at the given left edges, 20 points apart.
std::vector<TextRun> grid(std::size_t rows, const std::vector<double>& lefts) {
    std::vector<TextRun> runs;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < lefts.size(); ++c) {
            TextRun run = run_at(fmt::format("r{}c{}", r, c), 700 - 20.0 * r, lefts[c]);
            run.x1 = lefts[c] + 40;
            runs.push_back(run);
        }
    return runs;
}

TEST(OfficeExport, AlignedRunsBecomeTables) {
    EXPECT_TRUE(detect_tables({}).tables.empty());
    EXPECT_TRUE(detect_tables(grid(2, {72, 200})).tables.empty());  // two columns need three rows
    EXPECT_TRUE(detect_tables(grid(4, {72, 74, 73})).tables.empty());  // one column group only

    std::vector<TextRun> runs = grid(3, {72, 200});
    runs[2].color = {1, 0, 0};
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    const Table& table = found.tables[0];
    EXPECT_EQ(table.columns, (std::vector<double>{72, 200}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1][0].text, "r1c0");
    EXPECT_EQ(found.consumed, std::vector<bool>(6, true));

    Page page;
    page.runs = runs;
    page.runs.push_back(run_at("After the table.", 500, 72));
    const std::string html = as_text(write_html({page}, "t"));
    EXPECT_NE(html.find("<table>\n<tr><td>r0c0</td><td>r0c1</td></tr>\n"
                        "<tr><td style=\"color:#FF0000\">r1c0</td><td>r1c1</td></tr>\n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("</table>\n<p>After the table.</p>\n"), std::string::npos);
    const std::string rtf = as_text(write_rtf({page}));
    EXPECT_NE(rtf.find("\\trowd\\trgaph108\\cellx4000\\cellx4880{\\intbl\\fs22 r0c0}\\cell"),
              std::string::npos)
        << rtf;
    EXPECT_NE(python_listing(write_docx({page}, "t"), "table.docx").find("word/document.xml:8"),
              std::string::npos);
    EXPECT_NE(python_listing(write_pptx({page}, "t"), "table.pptx").find("ppt/slides/slide1.xml:8"),
              std::string::npos);
}

// A table set in the second column beside the first column's text, each row read as one line
// cut at wide gaps, its figures flush right (their left edges stray), and each row at the
// height of a line of the first column.
struct SideCell {
    const char* text;
    double x0, x1;
};
constexpr SideCell kSideRows[][4] = {{{"Harbour", 219.1, 252.3},
                                      {"1990", 285.2, 305.2},
                                      {"2010", 317.2, 337.2},
                                      {"Rise", 351.4, 369.1}},
                                     {{"North Bay", 219.1, 260.7},
                                      {"10.3", 287.7, 305.2},
                                      {"11.0", 319.7, 337.2},
                                      {"7%", 355.8, 369.1}},
                                     {{"Seal Cove", 219.1, 258.8},
                                      {"11.3", 287.7, 305.2},
                                      {"12.2", 319.7, 337.2},
                                      {"8%", 355.8, 369.1}},
                                     {{"Gull Rock", 219.1, 259.9},
                                      {"12.7", 287.7, 305.2},
                                      {"12.2", 319.7, 337.2},
                                      {"-4%", 352.5, 369.1}},
                                     {{"West Point", 219.1, 262.1},
                                      {"8.4", 292.7, 305.2},
                                      {"10.1", 319.7, 337.2},
                                      {"20%", 350.8, 369.1}}};

// Five lines of the first column, a caption in smaller type, `rows` of the table, and the
// paragraph under it, whose first line runs past the table; numbered in the text extraction's
// order.
Page side_table_page(std::size_t rows, const std::string& typeface) {
    Page page;
    page.width = 420;
    page.height = 595;
    for (int k = 0; k < 5; ++k)
        page.runs.push_back(
            piece(fmt::format("Body line {} of the column", k), 40, 200, 700 - 12.0 * k, 10));
    page.runs.push_back(piece("Table 1: Catch in tonnes.", 219.1, 309.3, 713, 9));
    page.runs.back().italic = true;
    for (std::size_t r = 0; r < rows; ++r) {
        TextRun row = piece("", kSideRows[r][0].x0, kSideRows[r][3].x1,
                            698.6 - 12.0 * static_cast<double>(r), 10);
        for (std::size_t c = 0; c < 4; ++c) {
            if (c > 0) {
                row.text += ' ';
                row.wide_gaps.push_back(
                    {row.text.size(), kSideRows[r][c - 1].x1, kSideRows[r][c].x0});
            }
            row.text += kSideRows[r][c].text;
        }
        row.typeface = typeface;
        page.runs.push_back(row);
    }
    page.runs.push_back(piece("The books agree with the office within", 219.1, 379.8,
                              698.6 - 12.0 * static_cast<double>(rows), 10));
    page.runs.push_back(piece("a tenth in every harbour.", 219.1, 330,
                              686.6 - 12.0 * static_cast<double>(rows), 10));
    for (std::size_t k = 0; k < page.runs.size(); ++k)
        page.runs[k].line = static_cast<std::uint32_t>(k + 1);
    return page;
}

TEST(OfficeExport, SideTableOfCutLinesBesideAColumnIsATable) {
    struct Case {
        std::size_t rows;
        const char* typeface;
        bool table;
    };
    // Two cut lines may be a formula's pieces, and a fixed-pitch face sets code out with spaces.
    for (const Case& c : {Case{5, "Times New Roman", true}, Case{2, "Times New Roman", false},
                          Case{5, "Courier New", false}}) {
        SCOPED_TRACE(fmt::format("{} rows in {}", c.rows, c.typeface));
        const Page page = side_table_page(c.rows, c.typeface);
        const PageTables found = detect_tables(page.runs);
        std::vector<bool> consumed(page.runs.size(), false);
        if (c.table)
            for (std::size_t r = 0; r < c.rows; ++r)
                consumed[6 + r] = true;
        EXPECT_EQ(found.consumed, consumed);
        ASSERT_EQ(found.tables.size(), c.table ? 1u : 0u);
        if (!c.table)
            continue;
        std::vector<std::vector<std::string>> cells;
        for (const auto& row : found.tables[0].rows) {
            cells.emplace_back();
            for (const TableCell& cell : row) {
                cells.back().push_back(cell.text);
                EXPECT_EQ(cell.span, 1u) << cell.text;
            }
        }
        std::vector<std::vector<std::string>> expected;
        for (const auto& row : kSideRows)
            expected.push_back({row[0].text, row[1].text, row[2].text, row[3].text});
        EXPECT_EQ(cells, expected);
        // A flush-right column starts where its widest cell does.
        const std::vector<double>& columns = found.tables[0].columns;
        ASSERT_EQ(columns.size(), 4u);
        EXPECT_EQ(columns[1], 285.2);
        EXPECT_EQ(columns[3], 350.8);

        // The first column stays a paragraph before the table; the caption heads it as a
        // paragraph and the text under it follows.
        std::vector<std::string> order;
        for (const Block& block : page_blocks(page)) {
            if (block.kind == Block::Kind::Table) {
                order.push_back("table");
                continue;
            }
            std::string text;
            for (const Span& span : block.spans)
                text += (span.space_before ? " " : "") + span.run->text;
            order.push_back(text.substr(0, 16));
        }
        EXPECT_EQ(order, (std::vector<std::string>{"Body line 0 of t", "Table 1: Catch i", "table",
                                                   "The books agree "}));
    }
}

// A report's side table: each row's label is a run of its own before a run of figures cut at
// its wide gaps, the labels of sub-items set in from the others, the figures centred in their
// columns under wider years. One table, a label and the figures a row, a year in each header
// cell over its figures.
TEST(OfficeExport, CentredFiguresAndIndentedLabelsMakeOneTable) {
    const std::vector<std::vector<SideCell>> rows = {
        {{"", 0, 0}, {"2024", 765.1, 787.5}, {"2025e", 805.3, 832.3}, {"2026e", 847.7, 874.8}},
        {{"Revenue", 669.9, 707.0},
         {"275.5", 765.5, 787.2},
         {"295.6", 807.5, 830.0},
         {"319.4", 850.6, 872.0}},
        {{"growth-%", 676.6, 718.3},
         {"-14%", 766.7, 786.0},
         {"7%", 813.1, 824.6},
         {"8%", 855.3, 867.4}},
        {{"EBITA", 669.9, 696.4},
         {"8.8", 770.1, 782.7},
         {"10.3", 810.4, 827.1},
         {"12.2", 853.5, 869.1}},
        {{"EBITA-%", 676.6, 714.8},
         {"3.2 %", 765.5, 787.2},
         {"3.5 %", 807.9, 829.9},
         {"3.8 %", 850.2, 872.3}},
        {{"Net income", 669.9, 719.1},
         {"4.4", 769.9, 782.8},
         {"5.6", 812.5, 825.0},
         {"7.1", 856.1, 866.4}}};
    std::vector<TextRun> runs;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double top = 360 - 12.0 * static_cast<double>(r);
        const auto line = static_cast<std::uint32_t>(r + 1);
        if (*rows[r][0].text != '\0') {
            runs.push_back(piece(rows[r][0].text, rows[r][0].x0, rows[r][0].x1, top, 9));
            runs.back().line = line;
        }
        TextRun figures = piece("", rows[r][1].x0, rows[r][3].x1, top, 9);
        for (std::size_t c = 1; c < 4; ++c) {
            if (c > 1) {
                figures.text += ' ';
                figures.wide_gaps.push_back(
                    {figures.text.size(), rows[r][c - 1].x1, rows[r][c].x0});
            }
            figures.text += rows[r][c].text;
        }
        figures.line = line;
        runs.push_back(figures);
    }
    const PageTables found = detect_tables(runs);
    ASSERT_EQ(found.tables.size(), 1u);
    std::vector<std::vector<std::string>> cells, expected;
    for (const auto& row : found.tables[0].rows) {
        cells.emplace_back();
        for (const TableCell& cell : row)
            cells.back().push_back(cell.text);
    }
    for (const auto& row : rows)
        expected.push_back({row[0].text, row[1].text, row[2].text, row[3].text});
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(found.consumed, std::vector<bool>(runs.size(), true));
}

// A line of cells cut at its wide gaps, numbered `line` in the text extraction's order.
TextRun cut_line(const std::vector<SideCell>& cells, double top, double size, std::uint32_t line) {
    TextRun run = piece("", cells.front().x0, cells.back().x1, top, size);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) {
            run.text += ' ';
            run.wide_gaps.push_back({run.text.size(), cells[c - 1].x1, cells[c].x0});
        }
        run.text += cells[c].text;
    }
    run.line = line;
    return run;
}

// A benchmark table's head row names its figure columns, each name flush right over its
// figures and none over the benchmarks. The "Flushes" figures, all one digit wide, line up by
// their left edge with the indented lines of the text under the table, so that column is one
// of left edges, which the wider name over it shares with no figure: the head is still the
// table's first row, where its names line up with the figures' right edges and it stands
// right above them. Shifted off those edges, lacking a column's name or a line apart, it is
// no part of the table.
TEST(OfficeExport, HeadRowOfNamesFlushRightOverFiguresIsTheTablesFirstRow) {
    const std::vector<std::vector<SideCell>> rows = {{{"3d-cube", 71.4, 100.3},
                                                      {"25", 180.0, 189.0},
                                                      {"0", 327.3, 331.8},
                                                      {"2.20x", 518.5, 538.7}},
                                                     {{"3d-morph", 71.4, 106.8},
                                                      {"5", 184.5, 189.0},
                                                      {"0", 327.3, 331.8},
                                                      {"2.86x", 518.5, 538.7}},
                                                     {{"3d-raytrace", 71.4, 112.2},
                                                      {"10", 180.0, 189.0},
                                                      {"1", 327.3, 331.8},
                                                      {"1.18x", 518.5, 538.7}},
                                                     {{"access-nbody", 71.4, 119.7},
                                                      {"8", 184.5, 189.0},
                                                      {"0", 327.3, 331.8},
                                                      {"25.47x", 514.1, 538.7}}};
    const std::vector<SideCell> head = {
        {"Loops", 166.6, 189.0}, {"Flushes", 304.4, 331.8}, {"Speedup", 507.8, 538.7}};
    struct Case {
        const char* what;
        double shift, above;  // the head moved right and up from its place
        std::size_t names;    // of the head's names, the first ones
        bool taken;
    };
    for (const Case& c :
         {Case{"in place", 0, 0, 3, true}, Case{"off the edges", 6, 0, 3, false},
          Case{"a line apart", 0, 10, 3, false}, Case{"a column unnamed", 0, 0, 2, false}}) {
        SCOPED_TRACE(c.what);
        std::vector<SideCell> names(head.begin(),
                                    head.begin() + static_cast<std::ptrdiff_t>(c.names));
        for (SideCell& name : names) {
            name.x0 += c.shift;
            name.x1 += c.shift;
        }
        std::vector<TextRun> runs = {cut_line(names, 712 + c.above, 9, 1)};
        for (std::size_t r = 0; r < rows.size(); ++r)
            runs.push_back(cut_line(rows[r], 700 - 10.0 * static_cast<double>(r), 9,
                                    static_cast<std::uint32_t>(r + 2)));
        for (const double top : {620.0, 560.0}) {
            runs.push_back(piece("Pall's LuaJIT is a Lua VM", 328.5, 556, top, 9));
            runs.back().line = static_cast<std::uint32_t>(runs.size());
        }
        const PageTables found = detect_tables(runs);
        ASSERT_EQ(found.tables.size(), 1u);
        std::vector<std::vector<std::string>> cells, expected;
        for (const auto& row : found.tables[0].rows) {
            cells.emplace_back();
            for (const TableCell& cell : row)
                cells.back().push_back(cell.text);
        }
        if (c.taken)
            expected.push_back({"", "Loops", "Flushes", "Speedup"});
        for (const auto& row : rows)
            expected.push_back({row[0].text, row[1].text, row[2].text, row[3].text});
        EXPECT_EQ(cells, expected);
        EXPECT_EQ(found.consumed.front(), c.taken);
    }
}

// On a slide the reader's default cell margins (0.1 in each side, 0.05 in above and below) do
// not leave the side table's narrow columns and rows room for their text: the cells get
// narrower margins, one to a column, so that its widest cell still fits; a table with room
// keeps the defaults and the reader's face.
TEST(OfficeExport, SlideTableMarginsLeaveEachColumnItsWidestCell) {
    const PageTables found = detect_tables(side_table_page(5, "Times New Roman").runs);
    ASSERT_EQ(found.tables.size(), 1u);
    const Table& table = found.tables[0];
    EXPECT_EQ(table.rows[0][3].typeface, "Times New Roman");
    EXPECT_NEAR(table.rows[4][3].width, 369.1 - 350.8, 1e-9);  // "20%", the last column's widest

    const auto emu = [](double points) { return static_cast<std::int64_t>(points * 12700); };
    struct Case {
        std::vector<double> columns;  // points
        double row_height;
        bool tight;
    };
    for (const Case& c : {Case{{66.1, 32, 33.6, 22.3}, 12, true}, Case{{80, 50, 50, 50}, 12, true},
                          Case{{80, 50, 50, 50}, 24, false}}) {
        SCOPED_TRACE(c.columns[3]);
        std::vector<std::int64_t> columns;
        for (const double w : c.columns) columns.push_back(emu(w));
        const SlideTableFit fit = fit_slide_table(table, columns, emu(c.row_height), 1);
        EXPECT_EQ(fit.page_faces, c.tight);
        if (!c.tight) {
            EXPECT_TRUE(fit.cells.empty());
            continue;
        }
        ASSERT_EQ(fit.cells.size(), 5u);
        for (std::size_t k = 0; k < 4; ++k) {
            // A cell needs its page width with a little to spare, and the width of the widest
            // face a reader may set in place of the page's.
            double widest = 0;
            for (const auto& row : table.rows) {
                const TableCell& cell = row[k];
                const double substitute =
                    widest_face_width(cell.typeface, cell.bold, cell.italic, cell.text, cell.font_size)
                        .value_or(0);
                widest = std::max({widest, cell.width * 1.05, substitute * 1.02});
            }
            const std::optional<std::int64_t> sides = fit.cells[0][k].sides;
            for (const auto& row : fit.cells) EXPECT_EQ(row[k].sides, sides) << k;
            // Narrower only where the defaults leave too little room, and never too narrow
            // (none at all where the column is narrower than the widest face's line).
            const double left =
                c.columns[k] - 2 * static_cast<double>(sides.value_or(91440)) / 12700;
            EXPECT_EQ(sides.has_value(), c.columns[k] - 14.4 < widest) << k;
            EXPECT_GE(left, std::min(widest, c.columns[k]) - 1e-4) << k;
            // A 10 pt line fills the 12 pt row: no room above or below.
            EXPECT_EQ(fit.cells[2][k].above_below, 0);
        }
    }
}

// A line-end hyphen judged by the document's own spelling of the word elsewhere: whole, or with
// its hyphen, counted without case and the punctuation around the word; a line-end piece
// counts as no spelling, and a compound's parts count as words written whole.
TEST(OfficeExport, WrittenWordsJudgeALineEndHyphen) {
    const auto page = [](std::vector<std::string> lines) {
        Page p;
        for (std::string& line : lines) {
            TextRun run;
            run.text = std::move(line);
            p.runs.push_back(std::move(run));
        }
        return p;
    };
    const WrittenWords written({page({"SpiderMonkey, like many VMs, needs to preempt the",
                                      "a mixed-mode interpreter in \u201Cnanojit\u201D", "TraceMonkey-based tools",
                                      "e-mail or email, e-mail again", "we write pro-"}),
                                page({"gramme once", "Preempt: a word at the start"})});
    const struct {
        const char* before;
        const char* next;
        std::optional<bool> kept;
    } cases[] = {
        {"the Spi-", "derMonkey engine", false},  // written whole, a name no dictionary holds
        {"setting a \u201Cpre-", "empt now\u201D flag", false},
        {"(nano-", "jit),", false},
        {"uses Trace-", "monkey", false},         // a compound's part, written whole
        {"a mixed-", "mode execution", true},     // written with its hyphen
        {"send an e-", "mail", true},             // with its hyphen as often as whole, or more
        {"the pro-", "gramme", std::nullopt},     // only ever broken at a line's end
        {"new-", "word", std::nullopt},
        {"no hyphen", "here", std::nullopt},
        {"-", "alone", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(written.keeps_line_end_hyphen(c.before, c.next), c.kept);
    }
}

TEST(OfficeExport, EscapingAndColours) {
    EXPECT_EQ(escape_xml("a<b>&\"c'\f\t\n"), "a&lt;b&gt;&amp;&quot;c'\t\n");
    EXPECT_EQ(color_hex({0.0019, 0, 0}), "");
    EXPECT_EQ(color_hex({0.002, 0, 0}), "010000");
    EXPECT_EQ(color_hex({1, 0.5, 0}), "FF8000");
    EXPECT_EQ(rtf_escape("a{b}c\\d\xC3\xA9\f\n\xF0\x9F\x98\x80"),
              "a\\{b\\}c\\\\d\\u233?\n\\u-10179?\\u-8704?");
}

// The standard face a run is set in: by the font's name where it tells, by its fixed-pitch
// flag otherwise (some producers flag Source Sans Pro fixed pitch).
TEST(OfficeExport, StandardTypefaces) {
    constexpr std::uint32_t fixed = 1, serif = 2;
    const struct {
        const char* name;
        std::uint32_t flags;
        const char* face;
    } cases[] = {{"GXXHAY+SourceSansPro-Regular", fixed, "Arial"},
                 {"ABCDEF+CMTT10", 0, "Courier New"},
                 {"DejaVuSansMono", 0, "Courier New"},
                 {"QWERTY+Inconsolata", fixed, "Courier New"},
                 {"Times-Roman", fixed, "Times New Roman"},
                 {"Georgia", serif, "Times New Roman"},
                 {"", fixed, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(standard_typeface(c.name, c.flags), c.face) << c.name;
}

TEST(OfficeExport, HtmlPageIsExact) {
    const std::string empty = as_text(write_html({}, ""));
    EXPECT_TRUE(empty.starts_with(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n<style>body{"));
    EXPECT_TRUE(empty.ends_with("vertical-align:top}</style>\n</head>\n<body>\n</body>\n</html>\n"));
    Page one;
    one.runs = {run_at("Intro", 700, 72, 30), run_at("body text.", 600, 72)};
    one.runs[0].color = {1, 0, 0};
    one.runs[1].bold = true;
    one.runs[1].italic = true;
    PageImage picture;
    picture.data = picture_bytes({1, 2, 3, 4});
    picture.format = "png";
    Page two;
    two.images.push_back(picture);
    const std::string html = as_text(write_html({one, two}, "A & B"));
    EXPECT_NE(html.find("<title>A &amp; B</title>"), std::string::npos);
    const std::string body = html.substr(html.find("<body>\n"));
    EXPECT_EQ(body,
              "<body>\n<h1 style=\"color:#FF0000\">Intro</h1>\n"
              "<p><strong><em>body text.</em></strong></p>\n<hr>\n"
              "<p><img alt=\"\" src=\"data:image/png;base64,AQIDBA==\"></p>\n</body>\n</html>\n");
}

TEST(OfficeExport, RtfCarriesSizesColoursAndBreaks) {
    EXPECT_EQ(as_text(write_rtf({})), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\n}");
    Page one;
    one.runs = {run_at("red", 700, 72, 10.25), run_at("black", 600, 72), run_at("again", 500, 72)};
    one.runs[0].color = {1, 0, 0};
    one.runs[2].color = {1, 0, 0};
    one.runs[1].bold = true;
    Page two;
    two.runs = {run_at("next", 700, 72)};
    EXPECT_EQ(as_text(write_rtf({one, two})),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\n"
              "{\\colortbl;\\red255\\green0\\blue0;}\n"
              "{\\pard\\fs21\\cf1 red\\par}\n{\\pard\\fs22\\b black\\par}\n"
              "{\\pard\\fs22\\cf1 again\\par}\n\\page\n{\\pard\\fs22 next\\par}\n}");
}

TEST(OfficeExport, ZipLayoutAndPackagesReadBack) {
    const std::vector<std::uint8_t> empty = bytes_of(ZipWriter().finish());
    ASSERT_EQ(empty.size(), 22u);
    EXPECT_EQ(empty[0], 0x50);
    EXPECT_EQ(empty[3], 0x06);

    ZipWriter zip;
    zip.add_entry("a.txt", std::string_view("hello"), false);
    zip.add_entry("b/c.xml", std::string_view("<x/>"), true);  // longer deflated, still deflated
    zip.add_entry("empty", std::string_view(""), true);
    const std::vector<std::uint8_t> archive = bytes_of(zip.finish());
    // The second local header starts after the first header, its name and its stored bytes.
    const std::size_t second = 30 + 5 + 5;
    EXPECT_EQ(archive[second], 0x50);
    EXPECT_EQ(archive[second + 2], 0x03);
    EXPECT_EQ(python_listing(archive, "plain.zip"), "a.txt:0 b/c.xml:8 empty:8\n");
    ZipWriter again;
    again.add_entry("a.txt", std::string_view("hello"), false);
    again.add_entry("b/c.xml", std::string_view("<x/>"), true);
    again.add_entry("empty", std::string_view(""), true);
    EXPECT_EQ(bytes_of(again.finish()), archive);  // no clock in the bytes

    Page page;
    page.width = 612;
    page.height = 792;
    page.runs = {run_at("Heading <1>", 700, 72, 24), run_at("Body text", 650, 72)};
    PageImage picture;
    picture.data = picture_bytes({0x89, 'P', 'N', 'G'});
    picture.format = "png";
    picture.x1 = 900;  // wider than the column: scaled down
    picture.y1 = 300;
    page.images.push_back(picture);
    const std::vector<Page> pages{page, Page{}};

    const std::string docx = python_listing(write_docx(pages, "T<"), "out.docx");
    EXPECT_EQ(docx,
              "[Content_Types].xml:8 _rels/.rels:8 docProps/core.xml:8 word/document.xml:8 "
              "word/styles.xml:8 word/_rels/document.xml.rels:8 word/media/image1.png:0\n");
    const std::string pptx = python_listing(write_pptx(pages, "T<"), "out.pptx");
    EXPECT_NE(pptx.find("ppt/slides/slide2.xml:8 ppt/slides/_rels/slide2.xml.rels:8 "
                        "ppt/media/image1.png:0\n"),
              std::string::npos)
        << pptx;
    EXPECT_EQ(python_listing(write_pptx({}, ""), "blank.pptx").find("slide1.xml") != std::string::npos,
              true);
}

// Two columns of four ten-line paragraphs each, read column by column as the text extraction
// numbers their lines: stacked from the top they would run far below the slide, placed where
// they sit they fill it as the page does.
Page two_column_page(double scale) {
    Page page;
    page.width = 612 * scale;
    page.height = 792 * scale;
    std::uint32_t line_number = 0;
    for (const double left : {72.0, 320.0})
        for (int paragraph = 0; paragraph < 4; ++paragraph)
            for (int line = 0; line < 10; ++line) {
                // The right column's lines sit between the left one's, as they do in a report
                // whose columns do not share a baseline grid.
                const double top = 720 - paragraph * 132 - line * 12 - (left > 100 ? 5 : 0);
                TextRun run = run_at(fmt::format("{} words of the {} paragraph, on its line {}",
                                                 line % 3 == 0 ? "Some" : "Other", paragraph, line),
                                     top * scale, left * scale, 10 * scale);
                run.x1 = (left + 220 - (line == 9 ? 100 : 0)) * scale;
                run.typeface = "Times New Roman";
                run.line = ++line_number;
                page.runs.push_back(std::move(run));
            }
    return page;
}

TEST(OfficeExport, SlideBoxesSitWhereTheirParagraphsSit) {
    const auto pptx = write_pptx({two_column_page(1), two_column_page(2)}, "t");
    for (const auto& [part, scale] : {std::pair{"ppt/slides/slide1.xml", 1.0}, {"ppt/slides/slide2.xml", 0.5}}) {
        const std::string slide = python_part(pptx, part);
        const std::regex shape("<p:sp>.*?<a:off x=\"(\\d+)\" y=\"(\\d+)\"/><a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"/>(.*?)</p:sp>");
        std::map<long long, int> boxes_at;  // left edge -> boxes
        for (auto it = std::sregex_iterator(slide.begin(), slide.end(), shape); it != std::sregex_iterator(); ++it) {
            const long long x = std::stoll((*it)[1]), y = std::stoll((*it)[2]), cy = std::stoll((*it)[4]);
            const std::string body = (*it)[5];
            ++boxes_at[x];
            EXPECT_LE(y + cy, 10058400) << part << " " << body;  // on the slide
            // Flowed without the page's line ends, its lines as far apart as on the page, in a
            // box that holds all ten and shrinks the text rather than grow into the next.
            EXPECT_EQ(body.find("<a:br"), std::string::npos) << part;
            EXPECT_NE(body.find("<a:spcPts val=\"1200\"/>"), std::string::npos) << part;
            EXPECT_NE(body.find("<a:normAutofit/>"), std::string::npos) << part;
            EXPECT_GE(cy, 10 * 12 * 12700) << part;
            EXPECT_NE(body.find("<a:latin typeface=\"Times New Roman\"/>"), std::string::npos);
        }
        // Four boxes in each column, the larger page's shrunk to the slide. The right column's
        // first line stands 77 pt below the top: its box is raised by what the 12 pt line
        // distance adds above a line of Times New Roman (1.107 em), which readers put above
        // the text, so that the line's text lands there.
        EXPECT_EQ(boxes_at, (std::map<long long, int>{{72 * 12700, 4}, {320 * 12700, 4}})) << part;
        EXPECT_NE(slide.find(fmt::format("<a:off x=\"{}\" y=\"{}\"/>", 320 * 12700,
                                         std::llround((77 - (12 - 1.107 * 10)) * 12700))),
                  std::string::npos)
            << part;
        EXPECT_NE(slide.find("sz=\"1000\""), std::string::npos) << part;
    }
}

TEST(OfficeExport, ArchivesPastTheirCountAreRefused) {
    ZipWriter full;
    for (std::uint64_t i = 0; i < kZipMaxEntries; ++i) full.add_entry(fmt::format("{}", i), std::string_view(), false);
    const auto archive = full.finish();
    ASSERT_TRUE(archive);
    // The end record counts every entry.
    EXPECT_EQ((*archive)[archive->size() - 12], 0xFF);
    EXPECT_EQ((*archive)[archive->size() - 11], 0xFF);

    ZipWriter over;
    for (std::uint64_t i = 0; i <= kZipMaxEntries; ++i) over.add_entry(fmt::format("{}", i), std::string_view(), false);
    const auto refused = over.finish();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), kZipTooLarge);
    // The writer is empty again afterwards.
    EXPECT_EQ(bytes_of(over.finish()).size(), 22u);
}

TEST(OfficeExport, PresentationsTakeAtMostTheWordPictureCount) {
    Page page;
    page.width = 612;
    page.height = 792;
    PageImage picture;
    picture.format = "png";
    picture.x1 = 10;
    picture.y1 = 10;
    for (std::size_t i = 0; i <= kMaxPackagePictures; ++i) {
        picture.data = picture_bytes({0x89, 'P', 'N', 'G'});  // each a picture of its own
        page.images.push_back(picture);
    }
    page.images.push_back(PageImage{});  // no data: left out
    for (const auto& archive : {write_pptx({page}, "t"), write_docx({page}, "t")}) {
        const std::string listing = python_listing(archive, "many.zip");
        EXPECT_NE(listing.find(fmt::format("image{}.png", kMaxPackagePictures)), std::string::npos);
        EXPECT_EQ(listing.find(fmt::format("image{}.png", kMaxPackagePictures + 1)), std::string::npos);
    }
}

// unzip, zipinfo and xmllint on the packages of a corpus file: every CRC, the method of each
// part, the fixed 1980 date, and each XML part well-formed.
TEST(OfficeExport, OutsideToolsReadTheCorpusPackages) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "c.pdf", std::nullopt,
        folionix::engine::testing::read_file(folionix::testing::kCorpus / "tagged/geobase-hybrid-tagged.pdf"));
    ASSERT_TRUE(id);
    for (const OfficeKind kind : {OfficeKind::Docx, OfficeKind::Pptx}) {
        const auto bytes = export_office_document(*engine.find(*id), kind);
        const auto path = folionix::testing::unique_temp_path(kind == OfficeKind::Docx ? "c.docx" : "c.pptx");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_of(bytes).data()),
                   static_cast<std::streamsize>(bytes_of(bytes).size()));
        const std::string file = "'" + path.string() + "'";
        EXPECT_EQ(std::system(("unzip -tqq " + file + " >/dev/null").c_str()), 0);
        const std::string info = folionix::testing::command_output("zipinfo -v " + file);
        std::size_t entries = 0, dated = 0, deflated = 0, stored = 0;
        for (std::size_t at = 0; (at = info.find("Central directory entry #", at)) != std::string::npos; ++at) ++entries;
        for (std::size_t at = 0; (at = info.find("1980 Jan 1 00:00:00", at)) != std::string::npos; ++at) ++dated;
        for (std::size_t at = 0; (at = info.find("compression method:                             deflated", at)) != std::string::npos; ++at) ++deflated;
        for (std::size_t at = 0; (at = info.find("compression method:                             none (stored)", at)) != std::string::npos; ++at) ++stored;
        EXPECT_GT(entries, 5u);
        EXPECT_EQ(dated, entries);
        EXPECT_EQ(deflated + stored, entries);
        const std::string parts = folionix::testing::command_output("zipinfo -1 " + file);
        std::istringstream names(parts);
        for (std::string name; std::getline(names, name);) {
            const bool xml = name.ends_with(".xml") || name.ends_with(".rels");
            EXPECT_EQ(xml, name.find("media/") == std::string::npos) << name;
            if (!xml) continue;
            // unzip reads a name as a pattern: "[" stands for itself only inside brackets.
            std::string pattern;
            for (const char c : name) pattern += c == '[' ? std::string("[[]") : std::string(1, c);
            const std::string check = "unzip -p " + file + " '" + pattern + "' | xmllint --noout - 2>&1";
            EXPECT_EQ(folionix::testing::command_output(check), "") << name;
        }
        std::filesystem::remove(path);
    }
}

// Bold and italic come from the font's name alone: "bold", "black" or "heavy" make it bold,
// "italic" or "oblique" italic, in any letter case; "demi" or "slanted" make neither.
// The pages of a one-page document drawing `text` with the font `font_name`, read without the
// page's rendered text, as the export does when that cannot be had.
std::vector<Page> pages_of_blocks(const char* font_name, const std::string& text) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId font = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Font")}, {"Subtype", cos::Object::name("Type1")},
        {"BaseFont", cos::Object::name(font_name)},
        {"Encoding", cos::Object::name("WinAnsiEncoding")}});
    const cos::ObjectId content = doc.add_object(cos::Stream::new_flate(
        cos::Dictionary{}, cos::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()),
                                         text.size())));
    const cos::ObjectId page = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")}, {"Parent", cos::Object(cos::ObjectId{1, 0})},
        {"MediaBox", cos::Array{cos::Object(std::int64_t{0}), cos::Object(std::int64_t{0}),
                                cos::Object(std::int64_t{612}), cos::Object(std::int64_t{792})}},
        {"Resources",
         cos::Object(cos::Dictionary{
             {"Font", cos::Object(cos::Dictionary{{"F1", cos::Object(font)}})}})},
        {"Contents", cos::Object(content)}});
    doc.replace_object(1, 0,
                       cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                       {"Kids", cos::Array{cos::Object(page)}},
                                       {"Count", cos::Object(std::int64_t{1})}});
    auto bytes = doc.write_full(cos::SaveOptions{});
    if (!bytes) return {};
    Engine engine;
    const auto id =
        engine.open_bytes("fonts.pdf", std::nullopt, cos::make_buffer(std::move(*bytes)));
    if (!id) return {};
    return office_pages(*engine.find(*id));
}

TEST(OfficeExport, BoldAndItalicAreReadFromTheFontName) {
    const struct {
        const char* font;
        bool bold, italic;
    } cases[] = {{"Sans-BoldOblique", true, true}, {"Sans-Black", true, false},
                 {"SERIF-ITALIC", false, true},    {"Sans-Medium", false, false},
                 {"Sans-Demi", false, false},      {"Serif-Slanted", false, false}};
    for (const auto& c : cases) {
        const std::vector<Page> pages =
            pages_of_blocks(c.font, "BT /F1 12 Tf 72 700 Td (Hello) Tj ET");
        ASSERT_EQ(pages.size(), 1u) << c.font;
        ASSERT_FALSE(pages[0].runs.empty()) << c.font;
        EXPECT_EQ(pages[0].runs[0].bold, c.bold) << c.font;
        EXPECT_EQ(pages[0].runs[0].italic, c.italic) << c.font;
    }
}

// A document kept but not parsed gives the writers no pages at all, not blank ones.
TEST(OfficeExport, AnUnparsedDocumentHasNoPages) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    const auto id = engine.open_bytes("line.pdf", std::nullopt,
                                      testing::read_file(testing::kCorpus / "annots/line.pdf"));
    ASSERT_TRUE(id);
    OpenDocument unparsed = *engine.find(*id);
    ASSERT_FALSE(unparsed.pages.empty());
    unparsed.document.reset();
    EXPECT_TRUE(office_pages(unparsed).empty());
    for (const OfficeKind kind :
         {OfficeKind::Docx, OfficeKind::Pptx, OfficeKind::Html, OfficeKind::Rtf}) {
        const auto bytes = export_office_document(unparsed, kind);
        ASSERT_TRUE(bytes) << static_cast<int>(kind);
        EXPECT_FALSE(bytes->empty());
    }
}

// A block of white space only (here no-break spaces, which WinAnsi code 240 gives) is left out.
TEST(OfficeExport, BlocksOfWhiteSpaceOnlyAreLeftOut) {
    const std::vector<Page> pages = pages_of_blocks(
        "Sans", "BT /F1 12 Tf 72 700 Td (\\240\\240) Tj ET BT /F1 12 Tf 72 300 Td (Hi) Tj ET");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].runs.size(), 1u);
    EXPECT_EQ(pages[0].runs[0].text, "Hi");
}


// Without a title the file name names the export: every trailing ".pdf" goes, in that case only.
TEST(OfficeExport, AnUntitledDocumentIsNamedByItsFile) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const struct {
        const char* name;
        const char* title;
    } cases[] = {{"Report.pdf", "<title>Report</title>"},
                 {"a.pdf.pdf", "<title>a</title>"},
                 {"scan.PDF", "<title>scan.PDF</title>"}};
    for (const auto& c : cases) {
        const auto id = engine.open_bytes(
            c.name, std::nullopt,
            folionix::engine::testing::read_file(folionix::testing::kCorpus / "structure/minimal.pdf"));
        ASSERT_TRUE(id);
        const std::string html = as_text(export_office_document(*engine.find(*id), OfficeKind::Html));
        EXPECT_NE(html.find(c.title), std::string::npos) << c.name << "\n" << html.substr(0, 200);
    }
}

// A page of user unit 2 is shown twice as large: its text sits and is set twice as large too,
// beside a page of unit 1 that keeps its points.
TEST(OfficeExport, TextFollowsThePagesUserUnit) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "userunit.pdf", std::nullopt,
        folionix::engine::testing::read_file(folionix::testing::kCorpus / "pages/userunit.pdf"));
    ASSERT_TRUE(id);
    const std::vector<Page> pages = office_pages(*engine.find(*id));
    ASSERT_GE(pages.size(), 2u);
    const auto run_of = [&](std::size_t page, std::string_view text) -> const TextRun* {
        for (const TextRun& run : pages[page].runs)
            if (run.text.starts_with(text)) return &run;
        return nullptr;
    };
    const struct {
        std::size_t page;
        const char* text;
        double x0, y1, size;
    } cases[] = {{0, "Page 1 - red", 72, 741.6, 24}, {1, "Page 2 - red", 144, 1483.2, 48}};
    for (const auto& c : cases) {
        const TextRun* run = run_of(c.page, c.text);
        ASSERT_NE(run, nullptr) << c.text;
        EXPECT_NEAR(run->x0, c.x0, 0.5) << c.text;
        EXPECT_NEAR(run->y1, c.y1, 0.5) << c.text;
        EXPECT_NEAR(run->font_size, c.size, 0.01) << c.text;
    }
    EXPECT_DOUBLE_EQ(pages[1].width, 1224);
}

TEST(OfficeExport, CorpusDocumentBecomesEveryFormat) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "annotated-simple.pdf", std::nullopt,
        folionix::engine::testing::read_file(folionix::testing::kCorpus / "annots/annotated-simple.pdf"));
    ASSERT_TRUE(id);
    const OpenDocument& document = *engine.find(*id);
    const std::vector<Page> pages = office_pages(document);
    ASSERT_EQ(pages.size(), document.pages.size());
    std::size_t runs = 0;
    for (const Page& page : pages) runs += page.runs.size();
    EXPECT_GT(runs, 0u);
    const std::string html = as_text(export_office_document(document, OfficeKind::Html));
    EXPECT_NE(html.find("<p"), std::string::npos);
    EXPECT_NE(python_listing(export_office_document(document, OfficeKind::Docx), "c.docx")
                  .find("word/document.xml:8"),
              std::string::npos);
}

// A page turned a quarter clockwise: picture A drawn twice (the second time turned), picture B
// clipped away, picture C of Lab samples that only drawing reads.
cos::SharedBuffer office_turned_picture_page() {
    const std::string content =
        "q 200 0 0 100 50 60 cm /A Do Q\n"
        "q 0 100 -200 0 400 300 cm /A Do Q\n"
        "q 0 0 1 1 re W n 100 0 0 100 300 500 cm /B Do Q\n"
        "q 50 0 0 50 10 10 cm /C Do Q\n";
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate 90 /Contents 4 0 R "
        "/Resources << /XObject << /A 5 0 R /B 6 0 R /C 7 0 R >> >> >> endobj\n"
        "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content +
        "endstream endobj\n"
        "5 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 6 >> stream\n\xFF\x01\x01\x01\x01\xFF\nendstream endobj\n"
        "6 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 1 >> stream\n\x40\nendstream endobj\n"
        "7 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 "
        "/ColorSpace [/Lab << /WhitePoint [0.95 1 1.09] >>] /BitsPerComponent 8 /Length 3 >> "
        "stream\n\x10\x10\x10\nendstream endobj\n"
        "trailer << /Root 1 0 R /Size 8 >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

TEST(OfficeExport, PicturesLandWhereTheTurnedPageShowsThem) {
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes("turned.pdf", std::nullopt, office_turned_picture_page());
    ASSERT_TRUE(id);
    const std::vector<Page> pages = office_pages(*engine.find(*id));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 2u);
    const PageImage& flat = pages[0].images[0];
    const PageImage& turned = pages[0].images[1];
    EXPECT_EQ(flat.format, "png");
    EXPECT_EQ(flat.data, turned.data);  // one picture object: one file
    EXPECT_EQ(std::string(flat.data->begin(), flat.data->begin() + 4), "\x89PNG");
    // The user-space box (50 60 250 160) seen on the page turned clockwise.
    EXPECT_NEAR(flat.x0, 60, 1e-6);
    EXPECT_NEAR(flat.y0, 362, 1e-6);
    EXPECT_NEAR(flat.x1, 160, 1e-6);
    EXPECT_NEAR(flat.y1, 562, 1e-6);
    EXPECT_NEAR(flat.width, 200, 1e-6);
    EXPECT_NEAR(flat.height, 100, 1e-6);
    EXPECT_NEAR(flat.angle, -90, 1e-6);
    // Turned a quarter counter-clockwise on the page, it stands upright on the turned page.
    EXPECT_NEAR(turned.angle, 0, 1e-6);
    EXPECT_NEAR(turned.x1 - turned.x0, 100, 1e-6);
    EXPECT_NEAR(turned.y1 - turned.y0, 200, 1e-6);
}

// Twelve pages that each draw one 64 x 64 picture twice, as a letterhead logo is drawn.
cos::SharedBuffer repeated_logo_pages() {
    std::string samples(64 * 64 * 3, '\0');
    std::uint32_t noise = 2463534242u;  // xorshift: samples a PNG can't shrink
    for (char& sample : samples) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        sample = static_cast<char>(noise & 0xFF);
    }
    const std::string content = "q 100 0 0 100 50 650 cm /Logo Do Q q 40 0 0 40 500 50 cm /Logo Do Q\n";
    std::string pdf = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    std::string kids;
    constexpr int kPages = 12;
    for (int i = 0; i < kPages; ++i) kids += fmt::format("{} 0 R ", 5 + i);
    pdf += fmt::format("2 0 obj << /Type /Pages /Kids [{}] /Count {} >> endobj\n", kids, kPages);
    pdf += fmt::format("3 0 obj << /Length {} >> stream\n{}endstream endobj\n", content.size(), content);
    pdf += fmt::format("4 0 obj << /Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace "
                       "/DeviceRGB /BitsPerComponent 8 /Length {} >> stream\n",
                       samples.size());
    pdf += samples + "\nendstream endobj\n";
    for (int i = 0; i < kPages; ++i)
        pdf += fmt::format("{} 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R "
                           "/Resources << /XObject << /Logo 4 0 R >> >> >> endobj\n",
                           5 + i);
    pdf += fmt::format("trailer << /Root 1 0 R /Size {} >>\n%%EOF\n", 5 + kPages);
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A picture drawn 24 times is held once by every format, and each placement still shows it:
// LibreOffice lays the Word file out with all 24.
TEST(OfficeExport, APictureDrawnOftenIsWrittenOnce) {
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes("logo.pdf", std::nullopt, repeated_logo_pages());
    ASSERT_TRUE(id);
    const OpenDocument& document = *engine.find(*id);
    const std::vector<Page> pages = office_pages(document);
    ASSERT_EQ(pages.size(), 12u);
    ASSERT_EQ(pages[11].images.size(), 2u);
    const std::size_t picture = pages[0].images[0].data->size();
    EXPECT_GT(picture, 10000u);

    const auto docx = export_office_document(document, OfficeKind::Docx);
    const std::string docx_parts = python_listing(docx, "logo.docx");
    EXPECT_NE(docx_parts.find("word/media/image1.png"), std::string::npos) << docx_parts;
    EXPECT_EQ(docx_parts.find("word/media/image2"), std::string::npos) << docx_parts;
    const std::string body = python_part(docx, "word/document.xml");
    EXPECT_EQ(occurrences(body, "r:embed=\"rIdImg1\""), 24u);
    // Every drawing has an id of its own, as Word requires.
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(occurrences(body, fmt::format("<wp:docPr id=\"{}\" ", n)), 1u) << n;
    EXPECT_LT(bytes_of(docx).size(), 2 * picture);

    const auto pptx = export_office_document(document, OfficeKind::Pptx);
    const std::string pptx_parts = python_listing(pptx, "logo.pptx");
    EXPECT_NE(pptx_parts.find("ppt/media/image1.png"), std::string::npos) << pptx_parts;
    EXPECT_EQ(pptx_parts.find("ppt/media/image2"), std::string::npos) << pptx_parts;
    EXPECT_LT(bytes_of(pptx).size(), 3 * picture);  // twelve slides' parts beside the one file

    const std::string html = as_text(export_office_document(document, OfficeKind::Html));
    EXPECT_EQ(occurrences(html, "base64,"), 1u);
    EXPECT_EQ(occurrences(html, "<use href=\"#picture1\"/>"), 24u);
    EXPECT_LT(html.size(), 2 * picture * 4 / 3);

    if (folionix::testing::command_output("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const auto folder = folionix::testing::unique_temp_path("logo-docx");
    std::filesystem::create_directories(folder);
    const auto& bytes = bytes_of(docx);
    std::ofstream(folder / "logo.docx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string dir = folder.string();
    folionix::testing::command_output(fmt::format(
        "cd '{0}' && HOME='{0}' soffice -env:UserInstallation=file://{0}/profile --headless "
        "--convert-to pdf logo.docx >/dev/null 2>&1",
        dir));
    const std::string shown = folionix::testing::command_output(fmt::format(
        "pdfimages -list '{}/logo.pdf' | awk '$3 == \"image\"' | wc -l", dir));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(shown, "24\n");
}

// Six pages of one 16 x 16 picture each, stored through Flate, LZW, RunLength and DCT.
TEST(OfficeExport, PagePicturesTravelIntoEveryPackage) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "pictures.pdf", std::nullopt,
        folionix::engine::testing::read_file(folionix::testing::kCorpus /
                                             "filters/many-filters-imagemagick.pdf"));
    ASSERT_TRUE(id);
    const OpenDocument& document = *engine.find(*id);
    const std::vector<Page> pages = office_pages(document);
    ASSERT_EQ(pages.size(), 6u);
    std::string formats;
    for (const Page& page : pages) {
        ASSERT_EQ(page.images.size(), 1u);
        const PageImage& image = page.images[0];
        formats += image.format + " ";
        ASSERT_TRUE(image.data);
        ASSERT_GE(image.data->size(), 4u);
        // The stored JPEG goes as it is; the other samples become a PNG file.
        EXPECT_EQ((*image.data)[0], image.format == "jpg" ? 0xFF : 0x89);
        EXPECT_GT(image.width, 0);
        EXPECT_NEAR(image.x1 - image.x0, image.width, 0.01);
        EXPECT_NEAR(image.angle, 0, 1e-9);
        EXPECT_TRUE(image.x0 >= -0.01 && image.x1 <= page.width + 0.01 && image.y0 >= -0.01 &&
                    image.y1 <= page.height + 0.01);
    }
    EXPECT_EQ(formats, "png png png jpg png png ");

    const auto docx = export_office_document(document, OfficeKind::Docx);
    const std::string docx_parts = python_listing(docx, "pictures.docx");
    EXPECT_NE(docx_parts.find("word/media/image4.jpg:0"), std::string::npos) << docx_parts;
    EXPECT_NE(docx_parts.find("word/media/image6.png:0"), std::string::npos) << docx_parts;
    EXPECT_EQ(python_part(docx, "word/media/image4.jpg").substr(0, 2), "\xFF\xD8");
    const std::string pptx = python_listing(export_office_document(document, OfficeKind::Pptx),
                                            "pictures.pptx");
    EXPECT_NE(pptx.find("ppt/media/image"), std::string::npos) << pptx;
    const std::string html = as_text(export_office_document(document, OfficeKind::Html));
    EXPECT_NE(html.find("data:image/jpeg;base64,/9j/"), std::string::npos);
    EXPECT_NE(html.find("data:image/png;base64,iVBOR"), std::string::npos);
}

// A JPEG compressed again with Flate, drawn once as it is and once under a soft mask, as some
// producers write their photographs.
cos::SharedBuffer flate_wrapped_jpeg_page(std::string& jpeg) {
    std::vector<std::uint8_t> samples(16 * 8 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7);
    const auto encoded = codec::encode_jpeg_samples(16, 8, 3, samples, 90);
    EXPECT_TRUE(encoded);
    jpeg.assign(encoded->begin(), encoded->end());
    const auto wrapped = filters::flate_encode(*encoded);
    const std::string flated(wrapped.begin(), wrapped.end());
    const std::string mask(16 * 8, '\x80');
    const std::string content = "q 160 0 0 80 20 100 cm /A Do Q q 160 0 0 80 20 300 cm /B Do Q\n";
    const std::string picture = "/Type /XObject /Subtype /Image /Width 16 /Height 8 /ColorSpace /DeviceRGB "
                                "/BitsPerComponent 8 /Filter [/FlateDecode /DCTDecode]";
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 400] /Contents 4 0 R "
        "/Resources << /XObject << /A 5 0 R /B 6 0 R >> >> >> endobj\n"
        "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content + "endstream endobj\n"
        "5 0 obj << " + picture + " /Length " + std::to_string(flated.size()) + " >> stream\n" + flated +
        "\nendstream endobj\n"
        "6 0 obj << " + picture + " /SMask 7 0 R /Length " + std::to_string(flated.size()) + " >> stream\n" +
        flated + "\nendstream endobj\n"
        "7 0 obj << /Type /XObject /Subtype /Image /Width 16 /Height 8 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length " + std::to_string(mask.size()) + " >> stream\n" + mask +
        "\nendstream endobj\n"
        "trailer << /Root 1 0 R /Size 8 >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

TEST(OfficeExport, JpegsInsideFlateReachEveryPackage) {
    std::string jpeg;
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes("wrapped.pdf", std::nullopt, flate_wrapped_jpeg_page(jpeg));
    ASSERT_TRUE(id);
    const std::vector<Page> pages = office_pages(*engine.find(*id));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 2u);
    // The plain one is the JPEG itself; the masked one needs its pixels and becomes a PNG.
    EXPECT_EQ(pages[0].images[0].format, "jpg");
    EXPECT_EQ(std::string(pages[0].images[0].data->begin(), pages[0].images[0].data->end()), jpeg);
    EXPECT_EQ(pages[0].images[1].format, "png");

    const auto docx = export_office_document(*engine.find(*id), OfficeKind::Docx);
    const std::string parts = python_listing(docx, "wrapped.docx");
    // Read from the top: the masked one first.
    EXPECT_NE(parts.find("word/media/image1.png"), std::string::npos) << parts;
    EXPECT_NE(parts.find("word/media/image2.jpg"), std::string::npos) << parts;
    // An outside decoder reads both: the picture's size, and the soft mask as the alpha.
    const auto folder = folionix::testing::unique_temp_path("wrapped-docx");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "out.docx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes_of(docx).data()), static_cast<std::streamsize>(bytes_of(docx).size()));
    const std::string read = folionix::testing::command_output(fmt::format(
        "cd '{}' && unzip -qo out.docx && /usr/bin/python3 -c \"from PIL import Image\n"
        "for f in ('word/media/image2.jpg', 'word/media/image1.png'):\n"
        "  i = Image.open(f); print(i.format, i.size, i.mode, i.getchannel('A').getextrema() if i.mode == 'RGBA' else '')\"",
        folder.string()));
    EXPECT_EQ(read, "JPEG (16, 8) RGB \nPNG (16, 8) RGBA (128, 128)\n");
    std::filesystem::remove_all(folder);
    EXPECT_NE(python_listing(export_office_document(*engine.find(*id), OfficeKind::Pptx), "wrapped.pptx")
                  .find("ppt/media/image1.png"),
              std::string::npos);
    const std::string html = as_text(export_office_document(*engine.find(*id), OfficeKind::Html));
    EXPECT_NE(html.find("data:image/jpeg;base64,/9j/"), std::string::npos);
    EXPECT_NE(html.find("data:image/png;base64,iVBOR"), std::string::npos);
}

// Pictures stored as JBIG2, fax or JPEG 2000 are of codings the picture exporter refuses, so
// the pages keep their text and lose those pictures.
TEST(OfficeExport, PicturesTheExporterRefusesAreLeftOut) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file : {"filters/jbig2-globals.pdf", "filters/ccitt-imagemagick.pdf",
                             "filters/jpx.pdf"}) {
        Engine engine = folionix::engine::testing::fixed_clock_engine();
        const auto id = engine.open_bytes(
            "scan.pdf", std::nullopt,
            folionix::engine::testing::read_file(folionix::testing::kCorpus / file));
        ASSERT_TRUE(id) << file;
        const std::vector<Page> pages = office_pages(*engine.find(*id));
        ASSERT_FALSE(pages.empty()) << file;
        EXPECT_TRUE(pages[0].images.empty()) << file;
    }
}

// One 2 x 1 picture drawn four times: as it is, mirrored left to right, upside down, and
// turned a half turn (which mirrors nothing).
cos::SharedBuffer office_mirrored_picture_page() {
    const std::string content =
        "q 20 0 0 10 10 10 cm /A Do Q\n"
        "q -20 0 0 10 60 10 cm /A Do Q\n"
        "q 20 0 0 -10 10 60 cm /A Do Q\n"
        "q -20 0 0 -10 60 60 cm /A Do Q\n";
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /XObject << /A 5 0 R >> >> >> endobj\n"
        "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content +
        "endstream endobj\n"
        "5 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 6 >> stream\n\xFF\x01\x01\x01\x01\xFF\nendstream endobj\n"
        "trailer << /Root 1 0 R /Size 6 >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

TEST(OfficeExport, MirroredPicturesStayMirrored) {
    Engine engine = folionix::engine::testing::fixed_clock_engine();
    const auto id = engine.open_bytes("mirrored.pdf", std::nullopt, office_mirrored_picture_page());
    ASSERT_TRUE(id);
    const std::vector<Page> pages = office_pages(*engine.find(*id));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 4u);
    const struct {
        bool flip_h, flip_v;
        double angle;
    } expected[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {false, false, 180}};
    for (std::size_t i = 0; i < 4; ++i) {
        const PageImage& image = pages[0].images[i];
        EXPECT_EQ(image.flip_h, expected[i].flip_h) << i;
        EXPECT_EQ(image.flip_v, expected[i].flip_v) << i;
        EXPECT_NEAR(std::abs(image.angle), expected[i].angle, 1e-6) << i;
        EXPECT_NEAR(image.width, 20, 1e-6) << i;
        EXPECT_NEAR(image.height, 10, 1e-6) << i;
    }

    const auto docx = export_office_document(*engine.find(*id), OfficeKind::Docx);
    ASSERT_EQ(python_listing(docx, "mirrored.docx").find("python failed"), std::string::npos);
    const std::string document = python_part(docx, "word/document.xml");
    EXPECT_NE(document.find("flipH=\"1\">"), std::string::npos) << document;
    EXPECT_NE(document.find("flipV=\"1\">"), std::string::npos);
    const auto pptx = export_office_document(*engine.find(*id), OfficeKind::Pptx);
    const std::string slide = python_part(pptx, "ppt/slides/slide1.xml");
    EXPECT_NE(slide.find("<a:xfrm flipH=\"1\">"), std::string::npos) << slide;
    EXPECT_NE(slide.find("<a:xfrm flipV=\"1\">"), std::string::npos);
    const std::string html = as_text(export_office_document(*engine.find(*id), OfficeKind::Html));
    // One picture placed four times: each placement draws the page's one copy.
    EXPECT_NE(html.find("style=\"transform:scaleX(-1);width:20pt;height:10pt;"), std::string::npos)
        << html;
    EXPECT_NE(html.find("style=\"transform:scaleY(-1);width:20pt;height:10pt;"), std::string::npos);
}

}  // namespace
}  // namespace folionix::engine::office
