// After an edit the page view draws again only what the edit can have changed: a comment its
// page, a form edit the pages of the fields that changed, other edits every page. Checked
// through whole frames with the real renderer: the images of the pages left alone are the very
// textures they had before the edit.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/document_frames.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

using engine::EditOp;

class EditRefreshFrames : public folionix::testing::DocumentFrames {
protected:
    void open_pages(int pages) {
        engine::testing::FixtureSpec spec;
        spec.pages = pages;
        spec.form_field = true;  // "name", which has no widget on any page
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        open_document("pages.pdf", {built->bytes().begin(), built->bytes().end()});
    }

    // Frames until `done` holds; the renderer answers in its own time.
    template <typename Done>
    bool frames_until(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            folionix::testing::app_frame(app, time_);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool settled() {
        const DocumentTab& tab = view().tab;
        if (!tab.sent_requests.empty() || tab.visible_pages.empty()) return false;
        for (const std::uint64_t page : tab.visible_pages) {
            const auto r = tab.page_renders.find(page);
            if (r == tab.page_renders.end() || r->second.key == canvas::stale_render_key)
                return false;
        }
        return true;
    }

    std::map<std::uint64_t, const canvas::Texture*> images() {
        std::map<std::uint64_t, const canvas::Texture*> out;
        for (const auto& [page, render] : view().tab.page_renders)
            out[page] = render.texture.get();
        return out;
    }
};

EditOp note_on(std::uint64_t page) {
    engine::NewComment note;
    note.page = page;
    note.geometry = engine::comment_tool::StickyNote{{100, 380}, 1};
    note.contents = "note";
    return EditOp{EditOp::AddComment{std::move(note)}};
}

TEST_F(EditRefreshFrames, AnEditDrawsAgainOnlyThePagesItReaches) {
    open_pages(3);
    // Small enough that all three pages are on screen.
    app.tabs[0].zoom = 0.2f;
    ASSERT_TRUE(frames_until([&] { return settled() && view().tab.visible_pages.size() == 3; }));

    const struct {
        const char* what;
        EditOp op;
        std::set<std::uint64_t> drawn_again;
    } cases[] = {
        {"a note on page 2", note_on(1), {1}},
        {"a value for a field shown on no page",
         EditOp{EditOp::FillField{"name", {engine::FieldValue::Text{"typed"}}}},
         {}},
        {"a new title", EditOp{EditOp::SetMetadata{"Title", "New"}}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = images();
        ASSERT_TRUE(editing::apply_edit(app, c.op));
        // As inside a frame: the end of the frame hands the renderer of the old state its
        // requests before the next frame makes the new state's renderer.
        WindowCommands commands;
        view().drawn = true;
        canvas::schedule_renders(app, time_, commands);
        // The renderer of the new state, then every page shown has a current image.
        ASSERT_TRUE(frames_until([&] {
            return view().rendered_revision == doc().revision() && settled();
        }));
        std::set<std::uint64_t> drawn;
        for (const auto& [page, image] : images()) {
            if (before.contains(page) && before.at(page) != image) drawn.insert(page);
        }
        EXPECT_EQ(drawn, c.drawn_again);
    }
}

}  // namespace
}  // namespace folionix::ui
