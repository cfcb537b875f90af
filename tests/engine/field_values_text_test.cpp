// Form-field values written into a page's exported text where their fields sit.
#include "engine/output/field_values_text.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

namespace folionix::engine {
namespace {

// A page text of lines of 6-point-wide letters, 10 points high, each line starting at its x.
render::PageText page_of(std::initializer_list<std::tuple<std::string_view, float, float>> rows) {
    render::PageText text;
    std::uint32_t line = 0;
    for (const auto& [words, x, y] : rows) {
        float at = x;
        for (std::size_t i = 0; i < words.size(); ++i, at += 6) {
            if (words[i] == ' ') continue;
            text.chars.push_back({std::string(1, words[i]), {at, y, at + 6, y + 10}});
            text.lines.push_back(line);
            text.space_before.push_back(i > 0 && words[i - 1] == ' ');
        }
        ++line;
    }
    return text;
}

TEST(FieldValuesText, EachValueGoesWhereItsFieldSits) {
    // "Name:" ends at x 100; "Total" starts at x 400; the lines sit at y 100 and 200.
    const render::PageText text = page_of({{"Name:", 70, 100}, {"Total", 400, 200}});
    const struct {
        const char* why;
        render::Box rect;
        const char* expected;
    } cases[] = {
        {"after its label", {110, 98, 300, 112}, "Name: Ada\nTotal"},
        {"before the text to its right", {200, 198, 390, 212}, "Name:\nAda Total"},
        {"a line of its own between lines", {70, 140, 300, 154}, "Name:\nAda\nTotal"},
        {"a line of its own below everything", {70, 400, 300, 414}, "Name:\nTotal\nAda"},
        // An appearance that shows characters inside the widget is read with the page.
        {"already shown", {60, 95, 120, 115}, "Name:\nTotal"},
    };
    for (const auto& c : cases) {
        const FieldText field{c.rect, "Ada"};
        EXPECT_EQ(text_with_field_values(text, {&field, 1}), c.expected) << c.why;
    }
    EXPECT_EQ(text_with_field_values(text, {}), text.text_range(0, text.chars.size()));
    EXPECT_EQ(text_with_field_values(render::PageText{}, std::vector<FieldText>{{{0, 0, 9, 9}, "x"}}),
              "x");
}

// The office exports read the characters' boxes: a value's characters lie in its widget's box,
// on the line it joins, with its word spaces and line breaks kept.
TEST(FieldValuesText, AValueEntersThePageTextInsideItsBox) {
    const render::PageText text = page_of({{"Name:", 70, 100}});
    const FieldText field{{110, 96, 300, 114}, "Ada  Lovelace\nEsq."};
    const render::PageText entered = page_text_with_field_values(text, {&field, 1});
    ASSERT_EQ(entered.chars.size(), 5u + 15u);
    std::string read;
    for (std::size_t i = 5; i < entered.chars.size(); ++i) {
        const render::Box& box = entered.chars[i].rect;
        EXPECT_GE(box.x0, field.rect.x0);
        EXPECT_LE(box.x1, field.rect.x1);
        EXPECT_GE(box.y0, field.rect.y0);
        EXPECT_LE(box.y1, field.rect.y1);
        read += entered.chars[i].text;
    }
    EXPECT_EQ(read, "AdaLovelaceEsq.");
    EXPECT_EQ(entered.lines[5], entered.lines[0]);
    EXPECT_TRUE(entered.space_before[5]);
    EXPECT_TRUE(entered.space_before[8]);
    EXPECT_NE(entered.lines[16], entered.lines[15]);
    EXPECT_EQ(text_with_field_values(text, {&field, 1}), "Name: Ada Lovelace\nEsq.");
}

// A form's rows read as the form is filled in: the extraction may read a column of labels
// before the boxes beside them, or a row of boxes after everything else, and an appearance's
// text comes after the page's own.
TEST(FieldValuesText, AFormIsReadByItsRows) {
    const struct {
        const char* why;
        render::PageText text;
        std::vector<FieldText> fields;
        const char* expected;
    } cases[] = {
        {"values drawn in their boxes, read after the column of labels",
         page_of({{"Name:", 70, 100}, {"City:", 70, 130}, {"Ada", 120, 100}, {"Oslo", 120, 130}}),
         {{{115, 96, 300, 114}, "Ada"}, {{115, 126, 300, 144}, "Oslo"}},
         "Name: Ada\nCity: Oslo"},
        {"a button labelled on its right, read below what stands under it",
         page_of({{"Pick:", 70, 100}, {"Total", 70, 200}, {"Yes", 90, 130}}),
         {{{70, 128, 84, 142}, std::string(kRadioOn)}},
         "Pick:\n\u25C9 Yes\nTotal"},
        {"a list's items, drawn without a value, after its label",
         page_of({{"List", 70, 100}, {"Next", 70, 200}, {"one", 120, 95}, {"two", 120, 107}}),
         {{{115, 93, 200, 119}, ""}},
         "List one\ntwo\nNext"},
        {"two fields on one row, from the left",
         page_of({{"A:", 70, 100}, {"Below", 70, 150}, {"B:", 200, 100}, {"1", 100, 100},
                  {"2", 230, 100}}),
         {{{95, 96, 150, 114}, "1"}, {{225, 96, 300, 114}, "2"}},
         "A: 1\nB: 2\nBelow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_with_field_values(c.text, c.fields), c.expected) << c.why;
}

}  // namespace
}  // namespace folionix::engine
