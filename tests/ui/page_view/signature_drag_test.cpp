// Moving a selected comment on the canvas and the signature stamp's drag preview.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "actual_size_page.hpp"
#include "queued_renderer.hpp"
#include "ui/canvas/render_schedule.hpp"
#include "ui/canvas/tools/comment_move.hpp"
#include "ui/canvas/page_bound_states.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/page_canvas.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/signature_drag_step.hpp"

namespace folionix::ui::canvas {
namespace {

using folionix::ui::testing::QueuedRenderer;

struct DragPageFixture : folionix::ui::testing::ActualSizePage {};

// A stamp from (100, 600) to (300, 700) in user space: screen (100, 100) to (300, 200).
annot::Comment drag_stamp(std::size_t index = 2) {
    annot::Comment c;
    c.page = 0;
    c.index = index;
    c.subtype = "Stamp";
    c.rect = {100, 600, 300, 700};
    return c;
}

CanvasInput drag_frame(ScreenPoint press, ScreenPoint pointer, bool started, bool stopped) {
    CanvasInput in;
    in.hovered = true;
    in.pointer = pointer;
    in.press_origin = press;
    in.primary_down = !stopped;
    in.primary_released = stopped;
    in.drag_started = started;
    in.dragged = !stopped;
    in.drag_stopped = stopped;
    return in;
}

// Press, one frame of dragging, release: the edit the gesture leaves.
std::optional<engine::EditOp> drag_comment(const DrawnPage& drawn, const annot::Comment& c,
                                           ScreenPoint press, ScreenPoint to, bool may_change = true,
                                           bool shift_at_release = false,
                                           std::optional<float> picture_ratio = std::nullopt) {
    std::optional<CommentDrag> drag;
    const ScreenPoint middle{(press.x + to.x) / 2, (press.y + to.y) / 2};
    const CommentMoveOutcome first =
        move_selected_comment(drag, drawn, &c, may_change, true, drag_frame(press, middle, true, false),
                              picture_ratio);
    EXPECT_FALSE(first.edit);
    EXPECT_EQ(first.pointer_taken, may_change);
    CanvasInput release = drag_frame(press, to, false, true);
    release.modifiers.shift = shift_at_release;
    const CommentMoveOutcome last =
        move_selected_comment(drag, drawn, &c, may_change, true, release, picture_ratio);
    EXPECT_FALSE(drag) << "the drag ends with the release";
    return last.edit;
}

TEST(CommentMove, APressPicksTheGripOrTheWholeComment) {
    const ScreenRect r{{100, 100}, {300, 200}};
    annot::Comment square = drag_stamp();
    square.subtype = "Square";
    struct Case {
        ScreenPoint press;
        bool grips;
        std::optional<GripSides> target;
    };
    const Case cases[] = {
        {{200, 150}, true, GripSides{0, 0}},    // inside: moves
        {{103, 96}, true, GripSides{-1, -1}},   // near the top-left corner
        {{300, 200}, true, GripSides{1, 1}},
        {{200, 203}, true, GripSides{0, 1}},    // bottom-centre grip
        {{302, 150}, true, GripSides{1, 0}},
        {{103, 98}, false, GripSides{0, 0}},    // no grips: near the corner moves it
        {{400, 150}, true, std::nullopt},
        {{200, 210}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comment_press_target(&square, c.grips, r, c.press), c.target)
            << c.press.x << "," << c.press.y << " grips " << c.grips;
    }
    // The document refuses to resize a redaction mark, so it offers no grip to start one.
    annot::Comment redact = square;
    redact.subtype = "Redact";
    EXPECT_EQ(comment_press_target(&redact, true, r, {102, 99}), GripSides{});
}

TEST(CommentMove, ADragMovesInPageSpaceAndShortOrForbiddenDragsLeaveNothing) {
    DragPageFixture page;
    const annot::Comment stamp = drag_stamp();
    const auto moved = drag_comment(page.drawn, stamp, {200, 150}, {230, 130});
    ASSERT_TRUE(moved);
    const auto* move = std::get_if<engine::EditOp::MoveComment>(&moved->data);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->comment, (engine::CommentRef{0, 2}));
    EXPECT_DOUBLE_EQ(move->dx, 30);
    EXPECT_DOUBLE_EQ(move->dy, 20);  // up the screen is up the page

    EXPECT_FALSE(drag_comment(page.drawn, stamp, {200, 150}, {200.5f, 150.4f}));
    EXPECT_FALSE(drag_comment(page.drawn, stamp, {200, 150}, {260, 150}, false));
    // A press outside the comment starts nothing.
    std::optional<CommentDrag> drag;
    move_selected_comment(drag, page.drawn, &stamp, true, true,
                          drag_frame({450, 450}, {460, 460}, true, false));
    EXPECT_FALSE(drag);
}

TEST(CommentMove, APictureStampResizedByItsCornerKeepsItsPicturesShape) {
    DragPageFixture page;
    const annot::Comment stamp = drag_stamp();  // a 2:1 box
    struct Case {
        const char* what;
        std::optional<float> picture_ratio;
        std::array<double, 4> rect;
    };
    // The bottom-right corner pulled 100 points right.
    const Case cases[] = {
        {"a 2:1 picture stays 2:1", 2.0f, {100, 550, 400, 700}},
        {"a 4:1 picture in a 2:1 box takes the picture's shape", 4.0f, {100, 600, 500, 700}},
        {"no picture loaded: the corner follows the pointer", std::nullopt, {100, 600, 400, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto resized = drag_comment(page.drawn, stamp, {300, 200}, {400, 200}, true, false,
                                          c.picture_ratio);
        ASSERT_TRUE(resized);
        const auto* resize = std::get_if<engine::EditOp::ResizeComment>(&resized->data);
        ASSERT_NE(resize, nullptr);
        EXPECT_NEAR(resize->rect.x0, c.rect[0], 1e-3);
        EXPECT_NEAR(resize->rect.y0, c.rect[1], 1e-3);
        EXPECT_NEAR(resize->rect.x1, c.rect[2], 1e-3);
        EXPECT_NEAR(resize->rect.y1, c.rect[3], 1e-3);  // the top edge stays
    }
}

TEST(CommentMove, ResizesFollowTheHandleKeepShapeWhereAskedAndRefuseTinyBoxes) {
    DragPageFixture page;
    annot::Comment square = drag_stamp();
    square.subtype = "Square";
    annot::Comment signature = drag_stamp();
    signature.subtype = "Ink";
    signature.fill_sign = true;
    struct Case {
        const char* what;
        const annot::Comment* comment;
        ScreenPoint press, to;
        bool shift;
        std::optional<std::array<double, 4>> rect;  // user space; none: no edit
    };
    const Case cases[] = {
        {"corner follows the pointer", &square, {300, 200}, {400, 300}, false, {{100, 500, 400, 700}}},
        {"shift at release keeps 2:1", &square, {300, 200}, {400, 300}, true, {{100, 500, 500, 700}}},
        {"a drawn signature keeps 2:1", &signature, {300, 200}, {400, 300}, false,
         {{100, 500, 500, 700}}},
        {"a middle handle never keeps it", &square, {300, 150}, {400, 150}, true,
         {{100, 600, 400, 700}}},
        {"left edge past the right flips", &square, {100, 150}, {400, 150}, false,
         {{300, 600, 400, 700}}},
        {"3 points high is too small", &square, {300, 200}, {300, 103}, false, std::nullopt},
        {"4 points high is kept", &square, {300, 200}, {300, 104}, false, {{100, 696, 300, 700}}},
    };
    for (const Case& c : cases) {
        const auto edit = drag_comment(page.drawn, *c.comment, c.press, c.to, true, c.shift);
        if (!c.rect) {
            EXPECT_FALSE(edit) << c.what;
            continue;
        }
        ASSERT_TRUE(edit) << c.what;
        const auto* resize = std::get_if<engine::EditOp::ResizeComment>(&edit->data);
        ASSERT_NE(resize, nullptr) << c.what;
        const std::array<double, 4> got{resize->rect.x0, resize->rect.y0, resize->rect.x1,
                                        resize->rect.y1};
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], (*c.rect)[i], 1e-3) << c.what;
    }
    // A move needs 2 points of travel on the screen.
    EXPECT_FALSE(drag_comment(page.drawn, square, {200, 150}, {201.5f, 150}));
    EXPECT_TRUE(drag_comment(page.drawn, square, {200, 150}, {202, 150}));
}

TEST(CommentMove, FillSignItemsClaimThePointerFromPlacingNewOnes) {
    DragPageFixture page;
    annot::Comment item = drag_stamp(2);
    item.subtype = "FreeText";
    item.fill_sign = true;
    annot::Comment note = drag_stamp(3);
    note.subtype = "Square";
    note.rect = {400, 600, 500, 700};  // screen (400, 100) to (500, 200)
    const std::vector<annot::Comment> comments{item, note};
    const std::optional<CommentDrag> none;
    EXPECT_TRUE(fill_sign_item_hovered(page.drawn, comments, nullptr, true, none, ScreenPoint{200, 150}));
    EXPECT_FALSE(fill_sign_item_hovered(page.drawn, comments, nullptr, true, none, ScreenPoint{450, 150}))
        << "a comment that Fill & Sign did not place";
    EXPECT_FALSE(fill_sign_item_hovered(page.drawn, comments, nullptr, true, none, ScreenPoint{50, 50}));
    // The selected item's grip just outside its box; nothing while the grips can't be used.
    EXPECT_TRUE(fill_sign_item_hovered(page.drawn, comments, &item, true, none, ScreenPoint{304, 204}));
    EXPECT_FALSE(fill_sign_item_hovered(page.drawn, comments, &item, false, none, ScreenPoint{304, 204}));
    CommentDrag drag;
    drag.kind = 1;
    EXPECT_TRUE(fill_sign_item_hovered(page.drawn, comments, nullptr, true, drag, ScreenPoint{50, 50}));
    const DrawnPage hidden{page.drawn.page, page.drawn.placement, page.drawn.document, true};
    EXPECT_FALSE(fill_sign_item_hovered(hidden, comments, nullptr, true, drag, ScreenPoint{200, 150}));
}

struct PreviewServicesFixture {
    QueuedRenderer renderer;
    std::vector<std::string> textures;
    std::vector<std::uint64_t> pictures_read;
    SignaturePreviewServices services;

    PreviewServicesFixture() {
        services.stamp_image = [this](std::uint64_t, std::uint64_t comment)
            -> std::expected<std::optional<engine::StampSignatureImage>, std::string> {
            pictures_read.push_back(comment);
            engine::StampSignatureImage image;
            image.width = 4;
            image.height = 2;
            image.rgba.assign(4 * 2 * 4, 255);
            image.rotation = 90;
            image.opacity = 0.5f;
            return image;
        };
        services.make_texture = [this](const std::string& name, std::vector<std::uint32_t>,
                                       std::uint32_t w, std::uint32_t h) {
            textures.push_back(name);
            return TextureRef(new Texture{textures.size(), w, h});
        };
        services.renderer = &renderer;
        services.display_scale = 2;
    }
};

RenderResult page_image(std::uint64_t key) {
    RenderResult r;
    r.request.key = key;
    r.width = 2;
    r.height = 2;
    r.pixels.assign(4, 0xffffffff);
    return r;
}

TEST(SignatureDragStep, ASelectedStampGetsItsPictureAndOneBackgroundOfItsOwn) {
    DragPageFixture page;
    PreviewServicesFixture fake;
    SignatureDragPreview preview;
    const annot::Comment stamp = drag_stamp();
    SignaturePreviewFrame frame{true, std::pair<std::uint64_t, std::uint64_t>{0, 2}, 7, &stamp};

    EXPECT_TRUE(prepare_signature_preview(preview, fake.services, frame, page.drawn));
    ASSERT_TRUE(preview.image);
    EXPECT_FLOAT_EQ(*preview.aspect, 0.5f);  // turned a quarter against the page
    EXPECT_FLOAT_EQ(preview.opacity, 0.5f);
    // 800 points at 2 pixels each is within 2048: the display scale, key 2000.
    ASSERT_EQ(fake.renderer.synced.size(), 1u);
    EXPECT_EQ(fake.renderer.synced[0].at(0).key, 2000u);
    EXPECT_FLOAT_EQ(fake.renderer.synced[0].at(0).scale, 2.0f);

    // A late result of another request is dropped; the wanted one becomes the background.
    fake.renderer.results.push_back(page_image(1462));
    EXPECT_TRUE(prepare_signature_preview(preview, fake.services, frame, page.drawn));
    EXPECT_FALSE(preview.background);
    fake.renderer.results.push_back(page_image(2000));
    EXPECT_FALSE(prepare_signature_preview(preview, fake.services, frame, page.drawn));
    ASSERT_TRUE(preview.background);
    EXPECT_EQ(fake.textures, (std::vector<std::string>{"signature-drag-image",
                                                       "signature-drag-background"}));
    EXPECT_EQ(fake.renderer.synced.size(), 1u) << "asked once per page and scale";
    EXPECT_EQ(fake.pictures_read.size(), 1u) << "the picture is read once per selection";

    // Another stamp: a fresh picture and background.
    const annot::Comment other = drag_stamp(5);
    frame.selected = std::pair<std::uint64_t, std::uint64_t>{0, 5};
    frame.comment = &other;
    prepare_signature_preview(preview, fake.services, frame, page.drawn);
    EXPECT_EQ(fake.pictures_read, (std::vector<std::uint64_t>{2, 5}));
    EXPECT_FALSE(preview.background);

    // No selection, or another tool: the preview is dropped.
    frame.select_or_fill_sign = false;
    prepare_signature_preview(preview, fake.services, frame, page.drawn);
    EXPECT_FALSE(preview.key);
    EXPECT_FALSE(preview.image);
}

// While the background is awaited the canvas asks for a frame 16 ms later, not at once, and for
// none once the background is in. One 600 × 800 page drawn at the screen's origin.
TEST(SignatureDragStep, TheCanvasPollsForTheBackgroundEvery16Milliseconds) {
    PreviewServicesFixture fake;
    DocumentTab tab;
    PageAnnotations annotations;
    annotations.comments = PageComments({drag_stamp()});
    PageToolContext context;
    context.tool.kind = settings::QuickTool::Kind::Select;
    context.annotations = &annotations;
    context.selected_comment = std::pair<std::uint64_t, std::uint64_t>{0, 2};
    context.revision = 7;
    context.signature_preview = fake.services;
    std::vector<engine::PageInfo> pages(1);
    pages[0].width = 600;
    pages[0].height = 800;
    PageLayout layout;
    layout.page_rects = {ScreenRect{{0, 0}, {600, 800}}};
    layout.shown_pages = {0};
    const CanvasInput input;
    CanvasFrame canvas;
    canvas.pages = pages;
    canvas.layout = &layout;
    canvas.visible = ScreenRect{{0, 0}, {800, 900}};
    canvas.input = &input;
    canvas.tools = &context;
    const auto frame = [&] {
        folionix::testing::create_headless_toolkit(ImVec2(800, 900));
        ImGui::NewFrame();
        ImGui::Begin("canvas");
        const CanvasOutput out = page_canvas(tab, canvas);
        ImGui::End();
        ImGui::EndFrame();
        ImGui::DestroyContext();
        return out.tools;
    };

    const PageToolsOutput waiting = frame();
    ASSERT_EQ(fake.renderer.synced.size(), 1u) << "the background is asked for";
    EXPECT_FALSE(waiting.repaint);
    EXPECT_EQ(waiting.repaint_after, std::optional<double>(0.016));
    fake.renderer.results.push_back(page_image(2000));
    const PageToolsOutput ready = frame();
    EXPECT_TRUE(tab.tools.signature_preview.background);
    EXPECT_FALSE(ready.repaint);
    EXPECT_FALSE(ready.repaint_after);
}

TEST(SignatureDragStep, LockedStampsAndOtherCommentsGetNoPreview) {
    DragPageFixture page;
    PreviewServicesFixture fake;
    SignatureDragPreview preview;
    annot::Comment locked = drag_stamp();
    locked.locked = true;
    annot::Comment square = drag_stamp();
    square.subtype = "Square";
    for (const annot::Comment* c : {&locked, &square}) {
        SignaturePreviewFrame frame{true, std::pair<std::uint64_t, std::uint64_t>{0, 2}, 1, c};
        preview = {};
        EXPECT_FALSE(prepare_signature_preview(preview, fake.services, frame, page.drawn));
        EXPECT_FALSE(preview.image);
    }
    EXPECT_TRUE(fake.pictures_read.empty());
    EXPECT_TRUE(fake.renderer.synced.empty());
}

TEST(SignatureDragStep, ThePreviewShowsWhileTheStampIsDraggedOrItsMoveWaits) {
    DragPageFixture page;
    PreviewServicesFixture fake;
    SignatureDragPreview preview;
    const annot::Comment stamp = drag_stamp();
    const SignaturePreviewFrame frame{true, std::pair<std::uint64_t, std::uint64_t>{0, 2}, 1, &stamp};
    prepare_signature_preview(preview, fake.services, frame, page.drawn);

    EXPECT_FALSE(signature_preview_shows(preview, frame, page.drawn, std::nullopt, nullptr, false));
    CommentDrag drag;
    drag.kind = 1;
    drag.comment = 2;
    EXPECT_TRUE(signature_preview_shows(preview, frame, page.drawn, drag, nullptr, false));
    drag.comment = 3;
    EXPECT_FALSE(signature_preview_shows(preview, frame, page.drawn, drag, nullptr, false));
    const engine::EditOp move{engine::EditOp::MoveComment{{0, 2}, 5, 5}};
    EXPECT_TRUE(signature_preview_shows(preview, frame, page.drawn, std::nullopt, &move, false));
    const engine::EditOp elsewhere{engine::EditOp::MoveComment{{0, 4}, 5, 5}};
    EXPECT_FALSE(signature_preview_shows(preview, frame, page.drawn, std::nullopt, &elsewhere, false));
    // Dropped, and the page still shows its image from before the move.
    EXPECT_TRUE(signature_preview_shows(preview, frame, page.drawn, std::nullopt, nullptr, true));
}

// A dropped stamp stays previewed through the frames between its drop and its page's fresh image;
// a drop that moved nothing ends the state at once.
TEST(SignatureDragStep, ADroppedStampWaitsForItsPageImage) {
    std::optional<DraggedObject> dragged;
    keep_dragged_object(dragged, 1, true, false, true);
    ASSERT_TRUE(dragged);
    EXPECT_FALSE(drop_awaits_image(dragged, 1));
    keep_dragged_object(dragged, 1, false, true, true);  // dropped: the move is queued
    EXPECT_TRUE(drop_awaits_image(dragged, 1));
    EXPECT_FALSE(drop_awaits_image(dragged, 0));
    keep_dragged_object(dragged, 1, false, true, true);  // applied; the old image is still shown
    EXPECT_TRUE(drop_awaits_image(dragged, 1));
    keep_dragged_object(dragged, 0, false, false, true);  // another page's frame changes nothing
    EXPECT_TRUE(drop_awaits_image(dragged, 1));
    std::optional<EditSnapshot> no_snapshot;
    page_image_arrived(dragged, no_snapshot, 1, 0);
    EXPECT_FALSE(drop_awaits_image(dragged, 1));
    keep_dragged_object(dragged, 1, false, false, true);
    EXPECT_FALSE(dragged);

    // A move refused: the page keeps its image, and the state ends with the queued move.
    keep_dragged_object(dragged, 1, true, false, true);
    keep_dragged_object(dragged, 1, false, true, true);
    keep_dragged_object(dragged, 1, false, false, true);
    EXPECT_FALSE(dragged);

    keep_dragged_object(dragged, 1, true, false, true);
    keep_dragged_object(dragged, 1, false, false, true);  // released where it was picked up
    EXPECT_FALSE(dragged);

    // The preview comes a few frames into the drag; without one the drop waits for nothing.
    keep_dragged_object(dragged, 1, true, false, false);
    keep_dragged_object(dragged, 1, true, false, true);
    keep_dragged_object(dragged, 1, false, true, true);
    EXPECT_TRUE(drop_awaits_image(dragged, 1));
    dragged.reset();
    keep_dragged_object(dragged, 1, true, false, false);
    keep_dragged_object(dragged, 1, false, true, false);
    EXPECT_FALSE(dragged);
}

// Once the move is in, only an image drawn with it ends the wait, and nothing brings the wait
// back after it: the page's image then holds the object where it was dropped, and cutting the
// object from where it was picked up would show it gone.
TEST(SignatureDragStep, AMoveInWaitsOnlyForAnImageDrawnWithIt) {
    std::optional<DraggedObject> dragged;
    std::optional<EditSnapshot> no_snapshot;
    keep_dragged_object(dragged, 1, true, false, true);
    keep_dragged_object(dragged, 1, false, true, true);  // dropped: the move is queued
    ASSERT_TRUE(dragged);
    dragged->moved_state = 5;  // the move went in as state 5
    // The renderer of state 4 hands on an image it drew after the move went in; the renderer of
    // state 5 then marks it stale.
    page_image_arrived(dragged, no_snapshot, 1, 4);
    EXPECT_TRUE(drop_awaits_image(dragged, 1));
    keep_dragged_object(dragged, 1, false, true, true);
    EXPECT_TRUE(drop_awaits_image(dragged, 1));
    page_image_arrived(dragged, no_snapshot, 0, 5);  // another page's image
    EXPECT_TRUE(drop_awaits_image(dragged, 1));
    page_image_arrived(dragged, no_snapshot, 1, 5);
    EXPECT_FALSE(drop_awaits_image(dragged, 1));
    // A renderer made again (a later state, the final bytes of this one) marks the image drawn
    // with the move stale before the canvas's next step: the preview stays ended.
    keep_dragged_object(dragged, 1, false, true, true);
    EXPECT_FALSE(drop_awaits_image(dragged, 1));
    EXPECT_FALSE(dragged);
}

}  // namespace
}  // namespace folionix::ui::canvas
