// A text box holding a character no face draws can't be written: it is unsaved work, and a save
// waits for the user to change it, with the box brought into view.
#include <gtest/gtest.h>

#include "support/document_fixtures.hpp"
#include "support/document_frames.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/files/close_prompt.hpp"

namespace folionix::ui {
namespace {

class UnsavedTextBox : public folionix::testing::DocumentFrames {
protected:
    void SetUp() override {
        engine::testing::FixtureSpec spec;
        spec.pages = 3;
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        open_document("three.pdf", {built->bytes().begin(), built->bytes().end()});
    }

    void open_box(std::string text) {
        canvas::TextBoxEdit box;
        box.text = std::move(text);
        box.rect = box.opening_rect = {100, 600, 300, 630};
        box.page = 2;
        view().tab.tools.text_boxes.box = box;
    }
};

// U+0378 is assigned to no character: no face has a glyph for it.
constexpr char32_t kNone = 0x378;

TEST_F(UnsavedTextBox, ABoxTheFontsCannotDrawIsUnsavedAndHoldsTheSave) {
    open_box("plain words");
    EXPECT_FALSE(app.tab_has_unsaved_changes(0)) << "a box that can be written is finished first";

    open_box("words \u0378");
    EXPECT_TRUE(app.tab_has_unsaved_changes(0));
    commands::close_tab_with_prompt(app, 0);
    EXPECT_EQ(app.tabs.size(), 1u) << "closing asks first";
    app.command_state.pending_close.reset();
    app.prompts.save_prompt.reset();

    view().tab.current_page = 0;
    view().tab.back_history.clear();
    view().tab.forward_history = {1};
    EXPECT_FALSE(commands::commit_edits_before_save(app, 0));
    EXPECT_EQ(app.status_text, content::undrawable_char_message(kNone));
    EXPECT_EQ(view().tab.current_page, 2u) << "the box's page is shown";
    EXPECT_EQ(view().tab.back_history, (std::vector<std::uint64_t>{0}));
    EXPECT_TRUE(view().tab.forward_history.empty());
    ASSERT_TRUE(view().tab.tools.text_boxes.box) << "the text stays in the box";
    EXPECT_TRUE(doc().undo.empty());
}

}  // namespace
}  // namespace folionix::ui
