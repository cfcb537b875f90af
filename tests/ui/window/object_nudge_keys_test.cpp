/*
 * Checks what arrow keys do to a selected item on a page: a frame fed with key events either
 * queues a MoveObjects operation on the tab or leaves its pending operation as it was. The tests
 * set up a NudgeDesk, change its state where needed, run a frame and read back the pending
 * operation and, in places, the consumed flags of the keys. The move is only inspected here, so
 * the numbers compared are the queued distances and not new positions on the page.
 */
#include <gtest/gtest.h>

#include <variant>

#include "frame_support.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

using testing::press;

// A one-page Letter document open with "Edit text & images" and its first added item selected.
struct NudgeDesk {
    App app;

    explicit NudgeDesk(std::vector<std::uint8_t> bytes = testing::one_page_pdf()) {
        auto doc = engine::Engine::open(app.engine.open_options(), "nudge.pdf", std::nullopt,
                                        cos::make_buffer(std::move(bytes)), std::nullopt);
        app.install_document(std::move(*doc));
        app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::EditText};
        // Together with the EditText tool set above, this selection is what gives the arrow keys
        // something to move; tests below take away one or the other and expect no move.
        tab().tools.text_boxes.selected = {{0, 0}};
    }
    DocumentTab& tab() { return canvas::tab_view_for(app, 0).tab; }

    // Returns the input after the update because the consumed flags are set in it; the caller's
    // own key list was moved in and would show nothing.
    FrameInput frame(std::vector<KeyEvent> keys, bool typing = false) {
        FrameInput input;
        input.keys = std::move(keys);
        input.text_input_focused = typing;
        WindowCommands commands;
        app.update(input, commands);
        return input;
    }
    // The queued move in PDF units, or none.
    std::optional<std::pair<double, double>> queued() {
        if (!tab().pending_operation) return std::nullopt;
        // An operation of another kind also gives none, so a test that expects a move stops at its
        // ASSERT instead of reading the wrong alternative.
        const auto* move = std::get_if<engine::EditOp::MoveObjects>(&tab().pending_operation->data);
        if (move == nullptr) return std::nullopt;
        return std::pair{move->dx, move->dy};
    }
};

TEST(ObjectNudgeKeys, ArrowsMoveByPageUnitsAtAnyZoomAndViewRotation) {
    struct Case {
        std::uint16_t view_rotation;
        float zoom;  // the page as drawn last frame, this many times its size
        KeyEvent key;
        std::pair<double, double> pdf;
    };
    const Case cases[] = {
        {0, 1, press(GLFW_KEY_RIGHT), {1, 0}},
        {0, 1, press(GLFW_KEY_DOWN), {0, -1}},  // PDF y grows upwards
        {0, 3, press(GLFW_KEY_LEFT, ModShift), {-10, 0}},
        {90, 2, press(GLFW_KEY_RIGHT), {0, 1}},  // the page's top lies to the right
        {90, 2, press(GLFW_KEY_DOWN, ModShift), {10, 0}},
        {180, 0.5f, press(GLFW_KEY_UP), {0, -1}},
    };
    for (const Case& c : cases) {
        NudgeDesk desk;
        desk.tab().view_rotation = c.view_rotation;
        const bool turned = c.view_rotation % 180 != 0;
        // A quarter turn swaps the sides of the 612 by 792 page: at 90 degrees and zoom 2 it is
        // drawn 1584 by 1224. The expected move is still one unit, so the zoom must not leak into
        // the distance.
        const float w = (turned ? 792 : 612) * c.zoom, h = (turned ? 612 : 792) * c.zoom;
        desk.tab().page_rects = {{0, {{40, 30}, {40 + w, 30 + h}}}};
        const FrameInput input = desk.frame({c.key});
        const auto moved = desk.queued();
        ASSERT_TRUE(moved) << c.view_rotation << " " << c.key.key;
        EXPECT_NEAR(moved->first, c.pdf.first, 1e-4) << c.view_rotation << " " << c.key.key;
        EXPECT_NEAR(moved->second, c.pdf.second, 1e-4) << c.view_rotation << " " << c.key.key;
        // The key is used up, so the page view does not scroll with it as well.
        EXPECT_TRUE(input.keys[0].consumed);
    }
}

TEST(ObjectNudgeKeys, OppositeKeysCancelAndShiftCombines) {
    NudgeDesk desk;
    const FrameInput input =
        desk.frame({press(GLFW_KEY_LEFT), press(GLFW_KEY_RIGHT), press(GLFW_KEY_UP),
                    press(GLFW_KEY_DOWN)});
    // The steps sum to zero on both axes, so no operation is queued, yet the keys count as used.
    EXPECT_FALSE(desk.tab().pending_operation);
    for (const KeyEvent& e : input.keys) EXPECT_TRUE(e.consumed) << e.key;

    // The desk can serve again because the first frame left nothing pending. Shift counts for its
    // own key only: 10 to the right less 1 to the left gives 9, and one step down gives -1.
    desk.frame({press(GLFW_KEY_RIGHT, ModShift), press(GLFW_KEY_LEFT), press(GLFW_KEY_DOWN)});
    const auto moved = desk.queued();
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->first, 9, 1e-4);
    EXPECT_NEAR(moved->second, -1, 1e-4);
}

TEST(ObjectNudgeKeys, NothingMovesWhenTheKeysBelongElsewhere) {
    {  // a text field has the keys
        NudgeDesk desk;
        const FrameInput input = desk.frame({press(GLFW_KEY_RIGHT)}, /*typing=*/true);
        EXPECT_FALSE(desk.tab().pending_operation);
        // Unlike the cancelled keys above, this one must stay unconsumed, since it belongs to the
        // text field.
        EXPECT_FALSE(input.keys[0].consumed);
    }
    {  // another tool
        NudgeDesk desk;
        desk.app.quick_tool = settings::QuickTool{};
        desk.frame({press(GLFW_KEY_RIGHT)});
        EXPECT_FALSE(desk.tab().pending_operation);
    }
    {  // an edit of the tab still waits: it is never replaced
        NudgeDesk desk;
        desk.tab().pending_operation = engine::EditOp{engine::EditOp::DeletePages{}};
        desk.frame({press(GLFW_KEY_RIGHT)});
        EXPECT_TRUE(std::holds_alternative<engine::EditOp::DeletePages>(
            desk.tab().pending_operation->data));
    }
    {  // nothing selected
        NudgeDesk desk;
        desk.tab().tools.text_boxes.selected.reset();
        desk.frame({press(GLFW_KEY_RIGHT)});
        EXPECT_FALSE(desk.tab().pending_operation);
    }
}

TEST(ObjectNudgeKeys, ADocumentThatMayNotChangeIsNotMoved) {
    FOLIONIX_REQUIRE_CORPUS();
    NudgeDesk desk(testing::corpus_bytes("encrypted/R3-owner-master-empty-user.pdf"));
    // The test rests on this precondition: in a document that may be changed, the same key would
    // queue a move.
    ASSERT_FALSE(engine::can_modify(*desk.app.current_document()));
    const FrameInput input = desk.frame({press(GLFW_KEY_RIGHT)});
    EXPECT_FALSE(desk.tab().pending_operation);
    EXPECT_FALSE(input.keys[0].consumed);
}

}  // namespace
}  // namespace folionix::ui
