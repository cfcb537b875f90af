// The Fill & Sign editor in headless frames: what it opens on, Apply keeping the shown tab's
// mark and arming its tool, and Cancel keeping the saved one.
#include <gtest/gtest.h>

#include "support/dialog_frames.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/bars/signature_editor_open.hpp"

namespace folionix::ui {
namespace {

class SignatureEditorFrames : public folionix::testing::DialogFrames {
  protected:
    std::optional<std::string> value_of(std::string_view label) {
        const WidgetTree tree = show();
        const auto id = find(tree, label, "TextInput");
        return id ? tree.nodes.at(*id).value : std::nullopt;
    }
};

TEST_F(SignatureEditorFrames, TypedNameAppliedArmsTheToolAndDrawnInitialsWaitForAStroke) {
    app_.settings.author = "  Ann Lee ";
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    EXPECT_TRUE(find(show(), "Create signature", ""));
    EXPECT_EQ(value_of("Type your signature."), "Ann Lee");
    click("Apply");
    EXPECT_FALSE(app_.dialog.is_open());
    ASSERT_TRUE(app_.settings.signature);
    EXPECT_EQ(std::get<settings::Typed>(*app_.settings.signature).text, "Ann Lee");
    EXPECT_EQ(app_.quick_tool, (settings::QuickTool{settings::QuickTool::Kind::FillSign, 6, 0}));

    // Initials on the Draw tab: Apply does nothing until a stroke exists; Cancel keeps none.
    fill_sign::open_signature_editor(app_, app_.signature_editor, true);
    EXPECT_EQ(value_of("Type your initials."), "AL");
    click("Draw", "");
    EXPECT_TRUE(find(show(), "Signature pad", "Canvas"));
    click("Apply");
    EXPECT_TRUE(app_.dialog.is_open());
    click("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.settings.initials);

    // Changing the saved signature opens on it.
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    EXPECT_TRUE(find(show(), "Change signature", ""));
    EXPECT_EQ(value_of("Type your signature."), "Ann Lee");
}

// The bottom row is one line: Undo and Clear at the left, Cancel and Apply at the right end,
// all centred on the same height.
TEST_F(SignatureEditorFrames, BottomRowIsOneLineWithApplyAtTheRightEnd) {
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    click("Draw", "");
    const WidgetTree tree = show();
    std::vector<WidgetRect> row;
    for (const char* label : {"Undo", "Clear", "Cancel", "Apply"}) {
        std::optional<WidgetRect> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.role == "Button" && node.bounds) found = *node.bounds;
        ASSERT_TRUE(found) << label;
        row.push_back(*found);
    }
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_LT(row[i - 1].x1, row[i].x0) << i;
        EXPECT_NEAR((row[i].y0 + row[i].y1) / 2, (row[0].y0 + row[0].y1) / 2, 1.0) << i;
    }
    // Its buttons still act: Undo takes the last real stroke with the dot after it, Clear the rest.
    ASSERT_TRUE(app_.signature_editor);
    app_.signature_editor->strokes = {{{0, 0}, {5, 5}}, {{1, 1}, {6, 6}}, {{2, 2}}};
    click("Undo");
    show();
    EXPECT_EQ(app_.signature_editor->strokes.size(), 1u);
    click("Clear");
    show();
    EXPECT_TRUE(app_.signature_editor->strokes.empty());
}

// The mode row is four pill buttons; a click on one changes the shown mode.
TEST_F(SignatureEditorFrames, ModeRowIsFourPillButtons) {
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    const WidgetTree tree = show();
    for (const std::string_view mode : {"Type", "Draw", "Image", "Scan"}) {
        const auto id = find(tree, mode, "Button");
        ASSERT_TRUE(id) << mode << " is no button";
        const WidgetRect& b = *tree.nodes.at(*id).bounds;
        EXPECT_FLOAT_EQ(b.y1 - b.y0, widgets::pill_height) << mode;
    }
    click("Draw");
    EXPECT_TRUE(find(show(), "Signature pad", "Canvas"));
}

// The Image tab's box follows its Browse… button as the Type tab's box follows its text field:
// the footer sits as far below the control above the box on both tabs.
TEST_F(SignatureEditorFrames, ImageBoxFollowsBrowseAsTheTypedBoxFollowsItsField) {
    fill_sign::open_signature_editor(app_, app_.signature_editor, false);
    const auto bounds = [](const WidgetTree& tree, std::string_view label, std::string_view role) {
        const auto id = find(tree, label, role);
        return id ? tree.nodes.at(*id).bounds : std::nullopt;
    };
    const WidgetTree typed = show();
    const auto field = bounds(typed, "Type your signature.", "TextInput");
    const auto typed_clear = bounds(typed, "Clear", "Button");
    click("Image", "");
    const WidgetTree image = show();
    const auto browse = bounds(image, "Browse…", "Button");
    const auto image_clear = bounds(image, "Clear", "Button");
    ASSERT_TRUE(field && typed_clear && browse && image_clear);
    EXPECT_FLOAT_EQ(image_clear->y0 - browse->y1, typed_clear->y0 - field->y1);
}

}  // namespace
}  // namespace folionix::ui
