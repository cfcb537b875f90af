#include <gtest/gtest.h>

#include <memory>

#include "ui/fill_sign/signature_editor.hpp"

namespace folionix::ui::fill_sign {
namespace {

using Tab = SignatureEditor::Tab;

signature_image::Picture tiny_picture() {
    return {std::make_shared<const std::vector<std::uint8_t>>(3, 1),
            std::make_shared<const std::vector<std::uint8_t>>(4, 0), 1, 1};
}

TEST(SignatureEditorOpen, SavedMarkElseASuggestionForTheName) {
    struct Case {
        const char* name;
        bool initials;
        const char* text;
    };
    const Case cases[] = {
        {"Ann Lee", false, "Ann Lee"},
        {"  Ann Lee ", false, "Ann Lee"},
        {"ann  marie\xc2\xa0Lee", true, "amL"},    // two spaces, a no-break space, case kept
        {"\xc3\x89mile Zola", true, "\xc3\x89Z"},  // a letter of two bytes kept whole
        {" \t ", false, ""},
    };
    for (const Case& c : cases) {
        const SignatureEditor editor = SignatureEditor::open(std::nullopt, c.initials, c.name);
        EXPECT_FALSE(editor.changing) << c.name;
        EXPECT_EQ(editor.tab(), Tab::Type) << c.name;
        EXPECT_EQ(editor.typed_text, c.text) << c.name;
    }
    EXPECT_FALSE(SignatureEditor::for_name(" \t ", false).can_apply());

    const SignatureEditor drawn =
        SignatureEditor::open(settings::Drawn{{{{0, 0}, {1, 1}}}}, true, "Ann Lee");
    EXPECT_TRUE(drawn.changing && drawn.for_initials);
    EXPECT_EQ(drawn.tab(), Tab::Draw);
    EXPECT_EQ(drawn.strokes.size(), 1u);
    EXPECT_TRUE(drawn.typed_text.empty());

    const signature_image::Picture picture = tiny_picture();
    const SignatureEditor image = SignatureEditor::from_saved(settings::Image{picture}, false);
    EXPECT_EQ(image.tab(), Tab::Image);
    EXPECT_EQ(image.picture->png, picture.png);  // shared, not copied
}

TEST(SignatureEditorTabs, FlagsKeepEveryTabsContentAndApplyTakesTheShownOne) {
    SignatureEditor editor = SignatureEditor::for_name("Ann", false);
    editor.choose_tab(Tab::Draw);
    editor.begin_stroke();
    editor.extend_stroke({0.1f, 0.1f});
    editor.extend_stroke({0.3f, 0.2f});
    editor.choose_tab(Tab::Image);
    EXPECT_EQ(editor.tab(), Tab::Image);
    EXPECT_FALSE(editor.can_apply());  // no picture yet
    editor.choose_tab(Tab::Scan);
    EXPECT_EQ(editor.tab(), Tab::Scan);
    EXPECT_FALSE(editor.can_apply());  // no photo
    editor.choose_tab(Tab::Type);
    EXPECT_FALSE(editor.draw || editor.image || editor.photo);
    EXPECT_EQ(std::get<settings::Typed>(*editor.to_saved()).text, "Ann");
    editor.choose_tab(Tab::Draw);
    EXPECT_EQ(std::get<settings::Drawn>(*editor.to_saved()).strokes.size(), 1u);

    // Image leaves the Draw flag, so Scan over Image over Draw decides.
    editor.image = true;
    editor.photo = true;
    EXPECT_EQ(editor.tab(), Tab::Scan);
    editor.photo = false;
    EXPECT_EQ(editor.tab(), Tab::Image);
    editor.picture = tiny_picture();
    EXPECT_EQ(std::get<settings::Image>(*editor.to_saved()).picture.png, editor.picture->png);
}

TEST(SignatureEditorTyping, TrimmedNonEmptyTextOfAtMostTheLimit) {
    struct Case {
        std::string text;
        bool usable;
    };
    const Case cases[] = {
        {std::string(256, 'a'), true},
        {"a" + std::string(256, ' '), false},  // 257 characters, though trimmed it is one
        {"   ", false},
        {"  Ann ", true},
    };
    for (const Case& c : cases) {
        SignatureEditor editor;
        editor.typed_text = c.text;
        EXPECT_EQ(editor.can_apply(), c.usable) << c.text.size();
    }
    SignatureEditor editor;
    editor.typed_text = "  Ann ";
    EXPECT_EQ(std::get<settings::Typed>(*editor.to_saved()).text, "Ann");
}

TEST(SignatureEditorDrawing, StrokesUndoAndPadPoints) {
    SignatureEditor editor;
    editor.choose_tab(Tab::Draw);
    editor.begin_stroke();
    editor.extend_stroke({0.1f, 0.1f});
    editor.extend_stroke({0.1015f, 0.1f});  // closer than the step: dropped
    editor.extend_stroke({0.2f, 0.1f});
    ASSERT_EQ(editor.strokes.back().size(), 2u);
    editor.begin_stroke();
    editor.extend_stroke({0.5f, 0.5f});  // a single point draws but does not enable Apply
    editor.begin_stroke();
    EXPECT_TRUE(editor.can_apply());
    editor.undo_stroke();  // the empty and the one-point stroke go with the last whole one
    EXPECT_TRUE(editor.strokes.empty());
    EXPECT_FALSE(editor.can_apply());
    editor.undo_stroke();  // nothing left: nothing happens

    editor.begin_stroke();
    editor.extend_stroke({0.5f, 0.5f});
    EXPECT_FALSE(editor.can_apply());

    // Pad 460 x 150 at (10, 20): y grows up from the bottom edge, both over the width; a
    // pointer outside stays on the border.
    const settings::Point inside = pad_point(10 + 230, 20 + 150, 10, 20, 460, 150);
    EXPECT_FLOAT_EQ(inside[0], 0.5f);
    EXPECT_FLOAT_EQ(inside[1], 0.0f);
    const settings::Point outside = pad_point(-100, -100, 10, 20, 460, 150);
    EXPECT_FLOAT_EQ(outside[0], 0.0f);
    EXPECT_FLOAT_EQ(outside[1], 150.0f / 460.0f);

    // Clear empties strokes and text and drops the picture.
    editor.typed_text = "x";
    editor.picture = tiny_picture();
    editor.clear();
    EXPECT_TRUE(editor.strokes.empty() && editor.typed_text.empty() && !editor.picture);
}

}  // namespace
}  // namespace folionix::ui::fill_sign
