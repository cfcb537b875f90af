/*
 * Opens an encrypted PDF, hides its comments, commits an edit, then checks that the render context
 * built from the session carries all three: password, display setting and changed state.
 */
#include <gtest/gtest.h>

#include "render/mupdf/mupdf_engine.hpp"
#include "session_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

TEST(RenderContext, DrawsTheCurrentStateWithTheDisplaySettings) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    Engine engine = testing::fixed_clock_engine();
    const char* file = "encrypted/R6-user-view-owner-master.pdf";
    // The password is given only here; render_context below receives none, so the session has to
    // supply it for the edited bytes to parse.
    auto id = engine.open_bytes(file, "view", testing::read_file(testing::kCorpus / file));
    ASSERT_TRUE(id) << id.error().to_string();
    // Set before the commit, so the later hide_comments check also shows that the setting outlives
    // an edit.
    ASSERT_TRUE(engine.set_comments_hidden(*id, true));
    ASSERT_TRUE(folionix::testing::commit(engine, *id, "Mark", testing::set_mark(1)));

    auto context = engine.find(*id)->render_context(render::mupdf::mupdf_engine());
    ASSERT_TRUE(context) << context.error().to_string();
    EXPECT_TRUE(context->parsed()) << "the changed, encrypted state opens with its password";
    EXPECT_TRUE(context->render_settings().hide_comments);
    auto text = context->extract_text(29, {});
    EXPECT_TRUE(text) << "the last page reads";
}

}  // namespace
}  // namespace folionix::engine
