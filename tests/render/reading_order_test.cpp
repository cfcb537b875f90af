#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

#include <fmt/format.h>

#include "render/duplicate_lines.hpp"
#include "render/reading_order.hpp"
#include "text_fixtures.hpp"

namespace folionix::render {
namespace {

using testing::add_word;
using testing::item;

std::string read(const std::vector<TextItem>& items) {
    ReadingOrder r = reading_order(items);
    std::string out;
    for (std::size_t i = 0; i < r.order.size(); ++i) {
        if (i > 0 && r.lines[i] != r.lines[i - 1]) {
            out += '\n';
        } else if (r.space_before[i]) {
            out += ' ';
        }
        out += items[r.order[i]].text;
    }
    return out;
}

TEST(ReadingOrder, OverprintedGlyphsAppearOnce) {
    std::vector<TextItem> items{item("A", 0, 0, 6, 10), item("A", 0.1f, 0, 6.1f, 10)};
    EXPECT_EQ(read(items), "A");

    // The same glyph five items earlier is not compared: both stay.
    std::vector<TextItem> far;
    add_word(far, "Abcde", 0, 0);
    far.push_back(item("A", 0.1f, 0, 6.1f, 10));
    EXPECT_EQ(reading_order(far).order.size(), 6u);
}

TEST(ReadingOrder, WordDrawnTwiceAtSamePlaceIsReadOnce) {
    std::vector<TextItem> items;
    add_word(items, "Hello", 0, 0);
    add_word(items, "Hello", 0, 0);
    EXPECT_EQ(read(items), "Hello");

    // The same word elsewhere on the page stays.
    std::vector<TextItem> elsewhere;
    add_word(elsewhere, "Hello", 0, 0);
    add_word(elsewhere, "Hello", 0, 100);
    EXPECT_EQ(read(elsewhere), "Hello\nHello");
}

// The duplicate-line key hashes a line's texts with FNV-1a over (length as eight little-endian
// bytes, bytes) per item; the values are worked out by hand from those bytes.
TEST(ReadingOrder, DuplicateLineKeyHashesLengthsAndBytes) {
    const std::vector<TextItem> items{item("ab", 0, 0, 6, 10), item("c", 6, 0, 9, 10)};
    EXPECT_EQ(line_text_hash(items, 0, 2), 0x7e60470bf599cad6ull);
    EXPECT_EQ(line_text_hash(items, 0, 0), 0xcbf29ce484222325ull);
}

TEST(ReadingOrder, LeftColumnBeforeHigherRightColumnHeadingFirst) {
    std::vector<TextItem> items;
    add_word(items, "Heading", 0, 0);
    // Right column starts higher than the left one.
    add_word(items, "right1", 200, 20);
    add_word(items, "right2", 200, 34);
    add_word(items, "left1", 0, 30);
    add_word(items, "left2", 0, 44);
    EXPECT_EQ(read(items), "Heading\nleft1\nleft2\nright1\nright2");
}

TEST(ReadingOrder, LinesAtSameHeightMerge) {
    std::vector<TextItem> items;
    add_word(items, "cd", 16, 1);  // drawn first, to the right, slightly lower
    add_word(items, "xy", 0, 100);
    add_word(items, "ab", 0, 0);
    EXPECT_EQ(read(items), "ab cd\nxy");
}

// Two columns drawn row by row across a gutter narrower than a line's height: each row's two
// halves would join as one line; the gutter running down the rows parts them.
TEST(ReadingOrder, GutterDownTheRowsReadsColumnByColumn) {
    std::vector<TextItem> items;
    const char* left[] = {"one", "two", "six", "ten"};
    const char* right[] = {"red", "tan", "sky", "sea"};
    for (int row = 0; row < 4; ++row) {
        const float y = 14.0f * static_cast<float>(row);
        const float end = row == 3 ? 54 : 60;  // a ragged column: ends differ
        add_word(items, left[row], 0, y);
        add_word(items, "xxxxx", end - 30, y);
        add_word(items, right[row], 68, y);  // gutter from 60 to 68
        add_word(items, "yyyyy", 90, y);
    }
    EXPECT_EQ(read(items), "one xxxxx\ntwo xxxxx\nsix xxxxx\nten xxxxx\nred yyyyy\ntan yyyyy\nsky yyyyy\nsea yyyyy");

    // A title across the strip ends the columns: it stays one line, read first.
    std::vector<TextItem> titled;
    add_word(titled, "Title", 40, -20);
    add_word(titled, "across", 74, -20);
    titled.insert(titled.end(), items.begin(), items.end());
    EXPECT_EQ(read(titled).substr(0, 14), "Title across\no");
}

// Wide word spaces stacked over each other (a river in justified text) are no gutter: the words
// after them do not start at one edge. Neither are two lines sharing a gap, nor list numbers
// before their aligned items.
TEST(ReadingOrder, RiversAndShortGapsKeepLinesWhole) {
    std::vector<TextItem> river;
    const float starts[] = {31, 30, 32.5f, 31.4f};
    for (int row = 0; row < 4; ++row) {
        const float y = 14.0f * static_cast<float>(row);
        add_word(river, "abcdefg", starts[row] - 48 - static_cast<float>(row), y);
        add_word(river, "efghijk", starts[row], y);
    }
    EXPECT_EQ(read(river), "abcdefg efghijk\nabcdefg efghijk\nabcdefg efghijk\nabcdefg efghijk");

    std::vector<TextItem> two;
    for (int row = 0; row < 2; ++row) {
        const float y = 14.0f * static_cast<float>(row);
        add_word(two, "abcd", 0, y);
        add_word(two, "efgh", 34, y);
    }
    EXPECT_EQ(read(two), "abcd efgh\nabcd efgh");

    std::vector<TextItem> list;
    for (int row = 0; row < 4; ++row) {
        const float y = 14.0f * static_cast<float>(row);
        add_word(list, std::to_string(row + 1) + ".", 0, y);
        add_word(list, "item", 24, y);
    }
    EXPECT_EQ(read(list), "1. item\n2. item\n3. item\n4. item");
}

// A bullet set out before its item's text in the second column: the gap after it lines up with
// where the item's wrapped lines start, and the first column's lines, drawn at other heights,
// lie beside it further off. The gap is no gutter and the bullet stays on its line.
TEST(ReadingOrder, BulletBeforeItsItemInTheNextColumnStaysOnItsLine) {
    std::vector<TextItem> items;
    for (int row = 0; row < 6; ++row) {
        add_word(items, "leftcolumntext", 0, 14.0f * static_cast<float>(row));
    }
    const char* right[] = {"wrapped", "item", "lines", "here", "next", "goes"};
    for (int row = 0; row < 6; ++row) {
        const float y = 7 + 14.0f * static_cast<float>(row);
        if (row == 4) {
            add_word(items, "*", 118, y);  // the gap after it, 124 to 130, is a word space wide
        }
        add_word(items, right[row], 130, y);
        add_word(items, "columntext", 134 + 6.0f * static_cast<float>(std::strlen(right[row])), y);
    }
    const std::string text = read(items);
    EXPECT_NE(text.find("\n* next columntext\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("*\n"), std::string::npos) << text;
}

// A small table beside a text column: a row whose first cell ends short of the next column is
// drawn as pieces wider apart than a word space, while the rows around it were drawn as one
// line across that gap; the row is read whole, the table row by row after the column.
TEST(ReadingOrder, TableRowsBesideAColumnAreReadWhole) {
    std::vector<TextItem> items;
    for (int row = 0; row < 4; ++row) {
        add_word(items, "column", 0, 14.0f * static_cast<float>(row));
        add_word(items, "text", 42, 14.0f * static_cast<float>(row));
    }
    const char* first[] = {"Name", "Harbours", "Seabirds", "Id"};
    const char* second[] = {"7%", "10.3", "12.2", "8%"};
    for (int row = 0; row < 4; ++row) {
        const float y = 14.0f * static_cast<float>(row);
        add_word(items, first[row], 100, y);
        add_word(items, second[row], 170, y);  // 22 to 58 wide gaps after the first cell
    }
    EXPECT_EQ(read(items),
              "column text\ncolumn text\ncolumn text\ncolumn text\n"
              "Name 7%\nHarbours 10.3\nSeabirds 12.2\nId 8%");

    // A paragraph running short beside a box of its own size: the full line below it has only
    // word spaces, so the paragraph's lines and the box's stay apart. The box is set in a
    // proportional face (glyphs of another width than the paragraph's), as text is.
    std::vector<TextItem> around;
    for (int row = 0; row < 3; ++row) {
        add_word(around, "wrapped", 0, 14.0f * static_cast<float>(row));
        add_word(around, "boxed", 90, 14.0f * static_cast<float>(row), 5.5f);
    }
    add_word(around, "full", 0, 42);
    add_word(around, "line", 28, 42);
    add_word(around, "below", 56, 42);
    add_word(around, "the", 90, 42, 5.5f);
    add_word(around, "box", 112, 42, 5.5f);
    EXPECT_EQ(read(around).find("wrapped boxed"), std::string::npos) << read(around);
}

// A report's side table drawn a column at a time: every label first, then the figures, some
// rows as one line each and others cell by cell, with an empty row between its two parts. Only
// one row, whose label reaches near its figures, is drawn across the gap after the labels. The
// figures are centred in their columns (the first column's all start at one x) and the shorter
// labels stand up to nine line heights from them. Each row is read whole, the rows from the top.
TEST(ReadingOrder, TableDrawnAColumnAtATimeIsReadRowByRow) {
    struct Row {
        float y;
        const char* label;
        std::array<const char*, 3> figures;
    };
    const Row rows[] = {{0, "Net sales", {"12.50", "13.0", "14.10"}},
                        {13, "Sales growth", {"10.25", "4%", "8.5%"}},
                        {26, "Gross margin", {"31.00", "29.5", "30.75"}},
                        {52, "Price per share", {"16.50", "11.9", "9.4"}},
                        {65, "Dividend yield rate", {"07.00", "6.8%", "7.1%"}},
                        {78, "Book value", {"01.50", "1.4", "1.3"}}};
    const float centres[] = {150, 200, 250};
    std::vector<TextItem> items;
    const auto add_label = [&](const Row& row) {
        float x = 0;
        std::istringstream words(row.label);
        for (std::string word; words >> word; x += 6 * static_cast<float>(word.size()) + 4) {
            add_word(items, word, x, row.y);
        }
    };
    const auto add_figure = [&](const Row& row, std::size_t column) {
        const float width = 6 * static_cast<float>(std::strlen(row.figures[column]));
        add_word(items, row.figures[column], centres[column] - width / 2, row.y);
    };
    const char* years[] = {"2023", "2024", "2025"};
    for (std::size_t c = 0; c < 3; ++c) {
        add_word(items, years[c], centres[c] - 12, -13);
    }
    for (const Row& row : rows) {
        if (row.y != 65) {
            add_label(row);
        }
    }
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            add_figure(rows[r], c);
        }
    }
    add_label(rows[4]);
    for (std::size_t c = 0; c < 3; ++c) {
        add_figure(rows[4], c);
    }
    for (std::size_t c = 0; c < 3; ++c) {
        add_figure(rows[3], c);
        add_figure(rows[5], c);
    }
    std::string expected = "2023 2024 2025";
    for (const Row& row : rows) {
        expected +=
            fmt::format("\n{} {} {} {}", row.label, row.figures[0], row.figures[1], row.figures[2]);
    }
    EXPECT_EQ(read(items), expected);
}

// A code listing drawn as its instructions, then its comments set off by tabs in a column of
// their own, every glyph on one fixed-pitch grid. The strip before the comments, and the one a
// space wide that runs down the comments' second words, are the listing's spacing: each
// instruction is read with its comment. The same layout on no grid (a proportional face) is two
// columns of text.
TEST(ReadingOrder, CodeListingLinesKeepTheirCommentsBeside) {
    const char* code[] = {"mov eax, ebx", "and eax, -4", "cmp eax, Array", "jne side_exit"};
    const char* comment[] = {"// load word", "// mask bits", "// test class", "// exit early"};
    const auto listing = [&](float advance, float comment_advance) {
        std::vector<TextItem> items;
        const auto add_line = [&](const char* text, float x, float y, float advance) {
            std::istringstream words(text);
            for (std::string word; words >> word; x += advance * static_cast<float>(word.size() + 1)) {
                add_word(items, word, x, y, advance);
            }
        };
        for (int row = 0; row < 4; ++row) {
            add_line(code[row], 0, 12.0f * static_cast<float>(row), advance);
        }
        for (int row = 0; row < 4; ++row) {
            add_line(comment[row], 20 * advance, 12.0f * static_cast<float>(row), comment_advance);
        }
        return items;
    };
    EXPECT_EQ(read(listing(6, 6)),
              "mov eax, ebx // load word\nand eax, -4 // mask bits\ncmp eax, Array // test class\n"
              "jne side_exit // exit early");
    // Comments of another pitch: the instructions are a column read before the comments.
    const std::string apart = read(listing(6, 5));
    EXPECT_EQ(apart.substr(0, 24), "mov eax, ebx\nand eax, -4") << apart;
}

// A table whose labels are drawn first, as a column, then its rows of figures, each row one
// line whose cells stand wide apart, three to nine line heights right of the shorter labels,
// and no row drawn across that gap: each label is read with its row. A text column as wide as
// the rows beside it stays a column of its own.
TEST(ReadingOrder, LabelsDrawnAsAColumnAreReadWithTheirFigures) {
    const char* labels[] = {"cube", "morph", "raytrace", "fannkuch", "nbody-bits"};
    const auto table = [&](bool text_column) {
        std::vector<TextItem> items;
        for (int row = 0; row < 5; ++row) {
            const float y = 12.0f * static_cast<float>(row);
            if (text_column) {
                for (float x = 0; x < 100; x += 36) {
                    add_word(items, "words", x, y);
                }
            } else {
                add_word(items, labels[row], 0, y);
            }
        }
        for (int row = 0; row < 5; ++row) {
            const float y = 12.0f * static_cast<float>(row);
            for (int c = 0; c < 5; ++c) {
                add_word(items, fmt::format("{}.{}", row, c), 120 + 40 * static_cast<float>(c), y, 5);
            }
        }
        return items;
    };
    EXPECT_EQ(read(table(false)),
              "cube 0.0 0.1 0.2 0.3 0.4\nmorph 1.0 1.1 1.2 1.3 1.4\nraytrace 2.0 2.1 2.2 2.3 2.4\n"
              "fannkuch 3.0 3.1 3.2 3.3 3.4\nnbody-bits 4.0 4.1 4.2 4.3 4.4");
    EXPECT_EQ(read(table(true)).find("words 0.0"), std::string::npos) << read(table(true));
}

TEST(BuildLineFlow, SkipsOutOfRangeIndicesAndReportsTop) {
    std::vector<GlyphRecord> glyphs(2);
    glyphs[0].text = "a";
    glyphs[0].rect = Box{0, 5, 6, 15};
    glyphs[1].text = "b";
    glyphs[1].rect = Box{6, 3, 12, 15};
    LineFlow flow = build_line_flow(glyphs, {1, 7, 0}, {Box{6, 0, 12, 10}, Box{}, Box{0, 0, 6, 10}},
                                    1, 2);
    EXPECT_EQ(flow.order, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(flow.lines, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_FLOAT_EQ(flow.min_top, 3);
    EXPECT_EQ(flow.frame_flag, 1);
    EXPECT_EQ(flow.orientation, 2);

    LineFlow empty = build_line_flow(glyphs, {}, {}, 0, 0);
    EXPECT_TRUE(empty.order.empty());
    EXPECT_TRUE(std::isinf(empty.min_top));
}

}  // namespace
}  // namespace folionix::render
