// A file that opened by repair is drawn from what repair read: the page interpreter finds every
// page of the session's page list, where the file's own broken cross-reference data hides them;
// a page it still cannot find is said to be unreadable in the page view's words.
#include <gtest/gtest.h>

#include "render/mupdf/mupdf_engine.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"

namespace folionix::engine {
namespace {

TEST(RepairedPages, EveryPageOfThePageListIsDrawnOrSaidUnreadable) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    // The interpreter alone finds no page in any of these. The first two are repaired and drawn
    // from what repair read; in the others our page list holds an object that is no page.
    struct Case {
        const char* file;
        bool drawn;
    };
    for (const Case c : {Case{"damaged/append-xref-loop.pdf", true},
                         Case{"damaged/bad11-prev-not-integer.pdf", true},
                         Case{"damaged/bad40-xrefstm-no-self-entry.pdf", false},
                         Case{"damaged/fuzz-16214.pdf", false}}) {
        SCOPED_TRACE(c.file);
        Engine engine = testing::fixed_clock_engine();
        auto id =
            engine.open_bytes(c.file, std::nullopt, testing::read_file(testing::kCorpus / c.file));
        ASSERT_TRUE(id) << id.error().to_string();
        const std::size_t pages = engine.find(*id)->pages.size();
        ASSERT_GT(pages, 0u);
        auto context = engine.find(*id)->render_context(render::mupdf::mupdf_engine());
        ASSERT_TRUE(context) << context.error().to_string();
        const render::RenderResult last =
            context->render_page(render::page_image_job(pages - 1, 0.25f));
        if (c.drawn) {
            EXPECT_FALSE(last.error) << *last.error;
        } else {
            ASSERT_TRUE(last.error);
            EXPECT_EQ(*last.error, "the page could not be read");
        }
        const render::RenderResult past =
            context->render_page(render::page_image_job(pages, 0.25f));
        ASSERT_TRUE(past.error);
        EXPECT_EQ(*past.error, "the page could not be read");
    }
}

}  // namespace
}  // namespace folionix::engine
