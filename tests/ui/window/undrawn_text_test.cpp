// Text the standard fonts can't draw is kept, drawn as "?": after the change the status line
// names the first such character, whichever edit wrote the text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "annot/comment_list.hpp"
#include "support/document_fixtures.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

using engine::EditOp;

// The id returned is the one the test later passes to `app.engine.find` to read the comments back.
std::uint64_t open_one_page(App& app) {
    engine::testing::FixtureSpec spec;
    spec.pages = 1;
    auto doc = engine::Engine::open(app.engine.open_options(), "one.pdf", std::nullopt,
                                    engine::testing::build_fixture(spec), std::nullopt);
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

EditOp text_box(std::string text) {
    engine::NewComment box;
    box.page = 0;
    // The geometry takes a copy of the text and `contents` then takes the string itself; with the
    // two lines swapped, the geometry would copy a moved-from string.
    box.geometry = engine::comment_tool::TextBox{{100, 500, 300, 560}, 12, text};
    box.contents = std::move(text);
    return EditOp{EditOp::AddComment{std::move(box)}};
}

// Both Cyrillic cases expect this one message: in "é then Жук" the é is passed over and Ж is still
// the first character named.
constexpr const char* kZhe =
    "The fonts Quib Pro writes with can't draw “Ж” (U+0416), so it shows as ? in every PDF "
    "viewer. The text is saved.";

TEST(UndrawnText, AChangeThatWritesTextTheFontsLackNamesItsFirstCharacter) {
    // The cases run in order on one document and their edits build up, so moving or dropping one
    // changes what the later ones act on.
    const struct {
        const char* what;
        EditOp op;
        // Empty means the edit must leave the status line unset.
        std::optional<std::string> status;
    } cases[] = {
        {"a text box of Western letters", text_box("plain words"), std::nullopt},
        {"a text box with Cyrillic", text_box("big Жук"), kZhe},
        {"its text typed anew, Cyrillic after a Western letter",
         EditOp{EditOp::EditCommentText{"é then Жук", {0, 0}}},
         kZhe},
        {"a sticky note: its text is not drawn on the page",
         [] {
             engine::NewComment note;
             note.page = 0;
             note.geometry = engine::comment_tool::StickyNote{{50, 50}, 0};
             // The same word as above, but held in `contents` alone: this geometry carries no
             // text.
             note.contents = "Жук";
             return EditOp{EditOp::AddComment{std::move(note)}};
         }(),
         std::nullopt},
    };
    App app;
    const std::uint64_t id = open_one_page(app);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, the message from the Cyrillic edit would still be there when the
        // sticky note expects none.
        app.status_text.reset();
        ASSERT_TRUE(editing::apply_edit(app, c.op)) << app.status_text.value_or("");
        EXPECT_EQ(app.status_text, c.status);
    }
    // The change stands: the text keeps the character the page shows as "?".
    const auto listed = annot::list_comments(*app.engine.find(id)->document);
    // Stops the test here, since `front()` on an empty list is undefined.
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front().contents, std::optional<std::string>("é then Жук"));
}

}  // namespace
}  // namespace folionix::ui
