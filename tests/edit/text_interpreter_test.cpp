/*
 * Runs short content streams through interpret_text_ops and checks the ShownText records that come
 * back: text, origin, font, colour and the operations behind them. Most tests use read_records,
 * which offers F1 as Helvetica and F2 as Times-Roman and starts from a fresh cache and
 * InterpreterState. Two tests call the interpreter directly, one to look at the state's save stack
 * afterwards and one to pass the same state to two calls. ActualText is read only when a property
 * dictionary is given. The last test checks typical_gap by itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "edit/text/interpret_text.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::read_records;
using testing::texts_of;

TEST(TextInterpreter, TjAdjustmentsBecomeSpacesOnlyAboveTheTypicalGap) {
    struct Case {
        const char* array;
        const char* text;
    };
    // TJ numbers are thousandths of the font size and are subtracted from the pen position, so at
    // size 10 an entry of -120 opens a gap of 1.2, -600 one of 6, and -250 one of 2.5, which is
    // over 0.2 em (2 units).
    const Case cases[] = {
        // Letter spacing of 1.2 is typical; only the 6-unit gap reads as a word space.
        {"[(H) -120 (e) -120 (l) -120 (l) -120 (o) -600 (W) -120 (o)]", "Hello Wo"},
        // Fewer than three gaps: every adjustment above 0.2 em is a space.
        {"[(a) -250 (b) -250 (c)]", "a b c"},
        // After a space glyph no second space is added.
        {"[(a ) -900 (b)]", "a b"},
        // Moving backwards inserts nothing.
        {"[(a) 900 (b)]", "ab"},
    };
    for (const Case& c : cases) {
        const auto records = read_records(std::string("BT /F1 10 Tf ") + c.array + " TJ ET");
        ASSERT_EQ(records.size(), 1u) << c.array;
        EXPECT_EQ(records[0].text, c.text) << c.array;
    }
}

TEST(TextInterpreter, BackwardsAdjustmentStartsANewGlyphStretch) {
    const auto records = read_records("BT /F1 10 Tf [(a) 900 (b)] TJ ET");
    ASSERT_EQ(records.size(), 1u);
    // The a is 5.56 wide and 900 moves the pen back 9, so b starts at -3.44, left of a. The text
    // stays in one record, but its boxes are split at the jump.
    EXPECT_EQ(records[0].glyph_boxes.size(), 2u);
}

TEST(TextInterpreter, WhatMakesARecord) {
    // Text before any Tf, and an empty Tj, make nothing; a TJ of numbers only advances.
    EXPECT_TRUE(read_records("BT (abc) Tj ET").empty());
    EXPECT_TRUE(read_records("BT /F1 10 Tf () Tj ET").empty());
    const auto records = read_records("BT /F1 10 Tf [-1000] TJ (a) Tj ET");
    ASSERT_EQ(records.size(), 1u);
    // At size 10, -1000 moves the pen 10 to the right, and the a starts there.
    EXPECT_NEAR(records[0].origin[0], 10, 1e-9);
    // Operator names are case-sensitive.
    EXPECT_TRUE(read_records("BT /F1 10 TF (a) tj ET").empty());
}

TEST(TextInterpreter, MissingFontResourceReadsWithTheDefaultFont) {
    const auto records = read_records("BT /F9 12 Tf (Az\x80) Tj ET");
    ASSERT_EQ(records.size(), 1u);
    // The record keeps the name the content asked for, beside the font actually used to read it.
    EXPECT_EQ(records[0].font_resource, "F9");
    EXPECT_EQ(records[0].font_name, "Helvetica");
    EXPECT_EQ(records[0].text, "Az");
    EXPECT_FALSE(records[0].all_mapped);
    // Byte 0x80 has no character in the default font: it adds nothing to the text and clears
    // all_mapped, yet still counts as a code.
    EXPECT_EQ(records[0].code_count, 3u);
}

TEST(TextInterpreter, StateOperatorsAndTheirDefaults) {
    // Tf with a single number changes nothing; /F2 /X keeps the size.
    auto records = read_records("BT /F1 9 Tf 12 Tf /F2 /X Tf (a) Tj ET");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].font_resource, "F2");
    EXPECT_EQ(records[0].state.font_size, 9);

    // Td takes its last two operands; with one it is ignored.
    records = read_records("BT /F1 10 Tf 1 0 0 1 10 Td 5 Td (a) Tj ET");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].origin, (PagePoint{1, 10}));

    struct Case {
        const char* ops;
        double scale;
        std::int64_t mode;
    };
    // A name as the Tz operand leaves the scale at 1, and 50 is a percentage, read as 0.5. A
    // render mode must be a whole number: 7.0 counts as 7, but 2.5 yields -1.
    const Case cases[] = {{"/Foo Tz 2.5 Tr", 1, -1}, {"50 Tz 7.0 Tr", 0.5, 7}, {"3 Tr", 1, 3}};
    for (const Case& c : cases) {
        records = read_records(std::string("BT /F1 10 Tf ") + c.ops + " (a) Tj ET");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].state.horizontal_scale, c.scale) << c.ops;
        EXPECT_EQ(records[0].state.render_mode, c.mode) << c.ops;
    }
}

TEST(TextInterpreter, QRestoresFontSizeAndColourButNotTheTextMatrix) {
    const auto records =
        read_records("BT /F1 10 Tf 0 g 1 0 0 1 50 60 Tm q /F2 9 Tf 1 0 0 rg (a) Tj Q (b) Tj ET");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].font_resource, "F1");
    EXPECT_EQ(records[1].state.font_size, 10);
    // Only the 0 g set before q is left; the rg inside the pair went with Q.
    ASSERT_EQ(records[1].state.fill_colour_ops.size(), 1u);
    EXPECT_EQ(records[1].state.fill_colour_ops[0].op, "g");
    // b follows a where a ended: Q does not restore the text matrix.
    EXPECT_NEAR(records[1].origin[0], records[0].end_point[0], 1e-9);
}

TEST(TextInterpreter, FillColourOperationsKeepTheColourSpace) {
    const auto records = read_records("BT /F1 10 Tf 0 0 1 rg /Cs1 cs 0.5 scn (a) Tj 1 g (b) Tj ET");
    ASSERT_EQ(records.size(), 2u);
    const auto& first = records[0].state.fill_colour_ops;
    // The earlier rg is gone because cs replaces it, but cs and scn stay as a pair: 0.5 means
    // nothing without its colour space. A later g sets both at once and so stands alone.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].op, "cs");
    EXPECT_EQ(first[1].op, "scn");
    ASSERT_EQ(records[1].state.fill_colour_ops.size(), 1u);
    EXPECT_EQ(records[1].state.fill_colour_ops[0].op, "g");
}

TEST(TextInterpreter, SaveStackIsCappedAndExcessPairsStillMatch) {
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += "q ";
    // Colour and scale are changed at the deepest level, so they would still show in the record if
    // the Qs did not lead back to the outermost state.
    content += "1 0 0 rg 2 0 0 2 0 0 cm ";
    for (int i = 0; i < 5000; ++i)
        content += "Q ";
    content += "BT /F1 10 Tf (a) Tj ET";
    const cos::Bytes bytes(content.begin(), content.end());
    const auto ops = content::parse(bytes).operations;
    FontCache cache;
    InterpreterState state;
    const cos::Document document = cos::Document::new_document();
    const auto records =
        interpret_text_ops(document, ops, testing::text_fonts(), cache, state, nullptr, nullptr);
    ASSERT_EQ(records.size(), 1u);
    // Every q was matched, so colour and CTM are those from before the first q.
    EXPECT_TRUE(records[0].state.fill_colour_ops.empty());
    EXPECT_EQ(records[0].state.ctm, geom::Matrix{});
    // An entry left in saved, or a count left in dropped_saves, would pair a Q in a later call
    // with the wrong q, since the caller keeps the state.
    EXPECT_TRUE(state.saved.empty());
    EXPECT_EQ(state.dropped_saves, 0u);
}

TEST(TextInterpreter, StateCarriesOverBetweenCallsButTheTextMatrixRestarts) {
    const cos::Document document = cos::Document::new_document();
    FontCache cache;
    InterpreterState state;
    const auto run = [&](std::string_view text) {
        const cos::Bytes bytes(text.begin(), text.end());
        return interpret_text_ops(document, content::parse(bytes).operations, testing::text_fonts(),
                                  cache, state, nullptr, nullptr);
    };
    // This call draws nothing; it only leaves behind a CTM of scale 2, F1 at size 10, and a text
    // matrix at 40, 40.
    EXPECT_TRUE(run("2 0 0 2 0 0 cm BT /F1 10 Tf 1 0 0 1 40 40 Tm ET").empty());
    // With no Tf of its own, this text can make a record only through the font kept from the first
    // call.
    const auto records = run("(a) Tj");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].origin, (PagePoint{0, 0}));
    // Size 10 times the carried scale of 2 gives 20, while the origin is back at 0, 0 and not at
    // 80, 80.
    EXPECT_DOUBLE_EQ(records[0].page_font_size, 20);
    // The BT of the first call is not counted, as the numbering starts again with each call.
    EXPECT_EQ(records[0].text_object, 0u);
    EXPECT_EQ(records[0].bt_count, 0u);
}

TEST(TextInterpreter, ActualTextReplacesTheGlyphsOfItsSpan) {
    const std::string inline_span = "/Span <</ActualText (fi)>> BDC BT /F1 10 Tf (X) Tj ET EMC";
    // An empty dictionary is enough, as the text sits inline in the BDC; what counts is that the
    // pointer is not null.
    const cos::Dictionary empty;
    auto records = read_records(inline_span, &empty);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "fi");
    EXPECT_TRUE(records[0].from_actual_text);
    // Operations are numbered from 0: BDC is 0, and after BT, Tf, Tj and ET comes EMC at 5.
    EXPECT_EQ(records[0].extra_ops, (std::vector<std::size_t>{0, 5}));
    // Without a property dictionary no ActualText is read at all.
    records = read_records(inline_span);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "X");

    const cos::Dictionary properties{
        {"MC0", cos::Dictionary{{"ActualText", cos::Object::string("word")}}}};
    records = read_records(
        "/Span /MC0 BDC BT /F1 10 Tf (a) Tj 20 0 Td (b) Tj 20 0 Td (c) Tj ET EMC", &properties);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "word");
    // The record stands for the Tj at 3. The merged ones at 5 and 7 are listed first, then the BDC
    // at 0 and the EMC at 9.
    EXPECT_EQ(records[0].extra_ops, (std::vector<std::size_t>{5, 7, 0, 9}));
    // Each Td counts from the start of the previous line, not from the end of the text, so c
    // starts at 40.
    EXPECT_NEAR(records[0].bounds[2], 40 + 5, 1e-9);  // c is 500 units wide

    // No glyphs inside, or a text behind a reference: nothing merged.
    EXPECT_TRUE(read_records("/Span <</ActualText (x)>> BDC EMC", &empty).empty());
    const cos::Dictionary by_reference{
        {"MC0", cos::Dictionary{{"ActualText", cos::ObjectId{99, 0}}}}};
    records = read_records("/Span /MC0 BDC BT /F1 10 Tf (a) Tj (b) Tj ET EMC", &by_reference);
    EXPECT_EQ(records.size(), 2u);
}

TEST(TextInterpreter, RightToLeftActualTextIsFlaggedButDigitsAreNot) {
    const cos::Dictionary empty;
    // Hebrew shalom, and Arabic-Indic digits one two three, as UTF-16 text strings.
    const auto hebrew = read_records(
        "/Span <</ActualText <FEFF05E905DC05D505DD>>> BDC BT /F1 10 Tf (x) Tj ET EMC", &empty);
    const auto digits = read_records(
        "/Span <</ActualText <FEFF066106620663>>> BDC BT /F1 10 Tf (x) Tj ET EMC", &empty);
    ASSERT_EQ(hebrew.size(), 1u);
    ASSERT_EQ(digits.size(), 1u);
    // Hebrew letters are strongly right-to-left; digits are not, even Arabic-Indic ones, since a
    // number reads from left to right within such text.
    EXPECT_TRUE(hebrew[0].rtl_actual_text);
    EXPECT_FALSE(digits[0].rtl_actual_text);
}

TEST(TextInterpreter, BlockMarksFollowTheInnermostParagraphTag) {
    const auto records = read_records(
        "BT /F1 10 Tf /P BDC (a) Tj /Span BDC (b) Tj EMC EMC (c) Tj "
        "/H3 <<>> BDC (d) Tj EMC ET");
    ASSERT_EQ(records.size(), 4u);
    // The marks are operation indexes: BT 0, Tf 1, /P BDC 2. The Span at 4 is no paragraph tag, so
    // b keeps 2; c follows both EMCs and has none, and /H3 opens at 9.
    EXPECT_EQ(records[0].block_mark, std::optional<std::size_t>(2));
    EXPECT_EQ(records[1].block_mark, std::optional<std::size_t>(2));
    EXPECT_EQ(records[2].block_mark, std::nullopt);
    EXPECT_EQ(records[3].block_mark, std::optional<std::size_t>(9));
}

TEST(TextInterpreter, LetterChainsCarryTheirTypicalGap) {
    // Five letters 'a' (5.56 wide at size 10) with gaps 0.5, 0.5, 3, 0.5.
    std::string content = "BT /F1 10 Tf ";
    double x = 0;
    const double gaps[] = {0.5, 0.5, 3, 0.5, 0};
    for (const double gap : gaps) {
        // An absolute Tm places each letter, so the gaps come from positions alone: the second a
        // starts at 5.56 + 0.5 = 6.06.
        content += "1 0 0 1 " + std::to_string(x) + " 0 Tm (a) Tj ";
        x += 5.56 + gap;
    }
    const auto records = read_records(content + "ET");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].gap_before, 0);
    // The letter after the wide gap of 3 gets 0.5 too: gap_before holds the typical gap of the
    // chain, not the letter's own distance.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(records[i].gap_before, 0.5, 1e-6) << i;

    const auto pair = read_records("BT /F1 10 Tf (a) Tj (a) Tj ET");
    ASSERT_EQ(pair.size(), 2u);
    // The two letters touch, and a single gap is too few to be typical.
    EXPECT_EQ(pair[1].gap_before, 0);
}

TEST(TextInterpreter, TypicalGapTable) {
    struct Case {
        std::vector<double> gaps;
        double limit;
        double expected;
    };
    // Each expected value is the lower middle one of the sorted gaps, or 0 if there are fewer than
    // three gaps or that value is not above 0 or exceeds the limit. For 1, 2, 3, NaN it is 2; for
    // 6 and five times 1.2 it is 1.2.
    const Case cases[] = {
        {{1.2, 1.2}, 5, 0},     {{6, 1.2, 1.2, 1.2, 1.2, 1.2}, 5, 1.2},
        {{6, 7, 8}, 5, 0},       // above the limit
        {{-1, -2, 3}, 5, 0},     // not above 0
        {{NAN, 1, 2, 3}, 5, 2},  // a positive NaN sorts last
    };
    for (Case c : cases)
        EXPECT_EQ(typical_gap(c.gaps, c.limit), c.expected);
}

}  // namespace
}  // namespace folionix::edit
