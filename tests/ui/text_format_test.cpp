// Starting a paragraph edit and the style change its format panel ends with.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/text/style_patch.hpp"
#include "ui/text/text_edit_start.hpp"

namespace folionix::ui {
namespace {

edit::TextBlock text_block(std::size_t lines, std::string font) {
    edit::TextBlock block;
    block.text = "Total due";
    block.font_name = std::move(font);
    block.font_size = 12;
    block.bounds = {100, 700, 500, 712};
    block.lines.resize(lines, std::vector<std::size_t>{0});
    return block;
}

TEST(TextEditStart, BoxSizeAndStyleComeFromTheBlockAndThePage) {
    const std::vector<edit::TextBlock> blocks{text_block(1, "Courier-BoldOblique"),
                                              text_block(3, "TimesNewRomanPSMT")};
    const std::vector<std::array<float, 4>> rects{{50, 10, 250, 30}, {50, 40, 250, 90}};
    // The nearer of the page's and the tab's right edges limits a one-line box.
    const auto one = edit_text::begin_text_edit(600, 420, 2, blocks, rects, 0);
    ASSERT_TRUE(one);
    EXPECT_FLOAT_EQ(one->box_width, 420 - 6 - 50);
    EXPECT_FALSE(one->multi_line);
    EXPECT_DOUBLE_EQ(one->screen_font_size, 8);  // 12 x 196 / 400 = 5.88, raised to 8
    EXPECT_EQ(one->style.family, 2);
    EXPECT_TRUE(one->style.bold);
    EXPECT_TRUE(one->style.italic);
    EXPECT_EQ(one->page, 2u);

    const auto many = edit_text::begin_text_edit(600, 420, 2, blocks, rects, 1);
    ASSERT_TRUE(many);
    EXPECT_FLOAT_EQ(many->box_width, 200);
    EXPECT_TRUE(many->multi_line);
    EXPECT_EQ(many->style.family, 1);
    EXPECT_EQ(many->block, 1u);

    // An index outside either list starts nothing.
    EXPECT_FALSE(edit_text::begin_text_edit(600, 600, 0, blocks, rects, 2));
    EXPECT_FALSE(edit_text::begin_text_edit(600, 600, 0, blocks,
                                            std::span(rects).first(1), 1));
}

TEST(TextFormatPatch, OnlyRealDifferencesMakeAChange) {
    text_format::FormatSnapshot base;
    base.initial = {0, false, false, 12, {0, 0, 0}};
    base.current = base.initial;

    struct Case {
        const char* what;
        std::function<void(text_format::FormatSnapshot&)> change;
        std::function<bool(const std::optional<engine::ParagraphEdit>&)> expected;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](auto&) {}, [](const auto& p) { return !p; }},
        {"the smallest size change", [](auto& s) { s.current.size = 12.02; },
         [](const auto& p) { return p && p->font_size == 12.02; }},
        {"one colour component a little off", [](auto& s) { s.current.colour[2] = 0.001; },
         [](const auto& p) { return p && p->colour == (engine::Colour{0, 0, 0.001}); }},
        {"new size", [](auto& s) { s.current.size = 14; },
         [](const auto& p) { return p && p->font_size == 14.0 && !p->font && !p->colour; }},
        {"bold chooses the bold face", [](auto& s) { s.current.bold = true; },
         [](const auto& p) {
             return p && !p->font &&
                    p->standard_face == engine::ParagraphEdit::StandardFace{0, true, false};
         }},
        {"bold italic Times", [](auto& s) { s.current = {1, true, true, 12, {}}; },
         [](const auto& p) {
             return p && p->standard_face == engine::ParagraphEdit::StandardFace{1, true, true};
         }},
        {"a font picked by name wins over the face",
         [](auto& s) {
             s.font = "ABCDEF+Arial";
             s.current.bold = true;
         },
         [](const auto& p) { return p && p->font == "ABCDEF+Arial" && !p->standard_face; }},
        {"alignment chosen", [](auto& s) { s.alignment = 1; },
         [](const auto& p) { return p && p->alignment == std::uint8_t{1} && !p->standard_face; }},
        {"the alignment it already had", [](auto& s) { s.initial_alignment = s.alignment = 2; },
         [](const auto& p) { return !p; }},
        {"a font picked by name",
         [](auto& s) { s.font = "ABCDEF+Arial"; },
         [](const auto& p) { return p && p->font == "ABCDEF+Arial"; }},
        {"colour", [](auto& s) { s.current.colour = {1, 0, 0}; },
         [](const auto& p) {
             return p && p->colour == (engine::Colour{1, 0, 0}) && !p->font_size;
         }},
        {"line spacing only", [](auto& s) { s.options.line_spacing = 1.5; },
         [](const auto& p) { return p && p->line_spacing == 1.5 && !p->char_spacing; }},
        {"line spacing back to the page's own is no change",
         [](auto& s) {
             s.initial_options.line_spacing = 1.5;
             s.options.line_spacing = 0;
         },
         [](const auto& p) { return !p; }},
        {"character spacing and scale",
         [](auto& s) {
             s.options.char_spacing = 2;
             s.options.horizontal_scale = 80;
         },
         [](const auto& p) {
             return p && p->char_spacing == 2.0 && p->horizontal_scale == 80.0 && !p->line_spacing;
         }},
        {"underline", [](auto& s) { s.options.underline = true; },
         [](const auto& p) { return p && p->underline == true && !p->standard_face; }},
        {"a scale that is not a number is sent, for the edit to refuse",
         [](auto& s) { s.options.horizontal_scale = std::nan(""); },
         [](const auto& p) { return p && p->horizontal_scale && std::isnan(*p->horizontal_scale); }},
    };
    for (const Case& c : cases) {
        text_format::FormatSnapshot snapshot = base;
        c.change(snapshot);
        EXPECT_TRUE(c.expected(text_format::changed_style_patch(snapshot))) << c.what;
    }
}

}  // namespace
}  // namespace folionix::ui
