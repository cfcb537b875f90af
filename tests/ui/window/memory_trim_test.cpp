#include <gtest/gtest.h>

#include "ui/window/page_view/document_view.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/native/memory_trim.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

// The freed memory of an open or an edit is handed back once, after the views have been still
// for a moment; meanwhile the window asks for the frame that will do it, so an idle window
// (which draws no frames of its own accord) still gets there.
TEST(MemoryTrim, HandsBackOnceAfterAChangeWhenNoPageIsBeingDrawn) {
    App app;
    WindowCommands quiet;
    trim_memory_when_settled(app.memory_trim, app.engine, app.tab_views, 1.0, quiet);
    EXPECT_FALSE(app.memory_trim.due) << "nothing opened yet";
    EXPECT_FALSE(quiet.repaint_after);

    const std::uint64_t id = testing::add_modified_document(app);
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    struct Frame {
        double at;
        bool drawing;
        bool due_after;
    };
    const Frame frames[] = {
        {2.0, false, true},    // the document arrived: wait for its first pages
        {2.2, true, true},     // a page is being drawn
        {2.4, false, true},    // drawn, but only just
        {2.45, false, true},   // still within the quiet spell after the last drawing
        {2.55, false, false},  // handed back
        {3.5, false, false},   // nothing changed since: nothing to do
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.at);
        view.tab.sent_requests.clear();
        if (frame.drawing)
            view.tab.sent_requests.push_back(canvas::RenderRequest{});
        WindowCommands commands;
        trim_memory_when_settled(app.memory_trim, app.engine, app.tab_views, frame.at, commands);
        EXPECT_EQ(app.memory_trim.due, frame.due_after);
        // A frame that still owes the trim asks for the one that will do it, unless pages are
        // on their way (their arrival brings frames of its own).
        EXPECT_EQ(commands.repaint_after.has_value(), frame.due_after && !frame.drawing);
    }

    // An edit is a new state of the document: one more go.
    ++app.engine.find(id)->state;
    WindowCommands commands;
    trim_memory_when_settled(app.memory_trim, app.engine, app.tab_views, 4.0, commands);
    EXPECT_TRUE(app.memory_trim.due);
    trim_memory_when_settled(app.memory_trim, app.engine, app.tab_views, 4.4, commands);
    EXPECT_FALSE(app.memory_trim.due);
}

}  // namespace
}  // namespace folionix::ui
