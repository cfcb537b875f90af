/*
 * Feeds hand-built pointer frames to the canvas tools over one 600 x 800 page at actual size,
 * where screen (x, y) is page (x, 800 - y), and checks the gesture state, queued edit, cursor or
 * painted vertices they leave. A gesture spans several frames, so the link gesture or the tab is
 * kept between calls while each frame's input and output are new. Page tools pass results on in
 * two ways: an edit goes into the tab's single pending_operation slot, and a comment selection
 * comes back in the frame's output. Tests that need ImGui input or painting create a headless
 * context first and destroy it before they end, since the next such test creates its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <imgui.h>

#include "actual_size_page.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/canvas_response.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/link_tool.hpp"

namespace folionix::ui::canvas {
namespace {

// The fixtures take `drawn` and `placement`, the page as the tools receive it, from this base.
// Expected page coordinates rest on its height of 800: a pointer at screen y 100 is at page y 700.
struct PageFixture : folionix::ui::testing::ActualSizePage {};

// The two limits differ at their edges. The distance has to exceed the 6 passed in, so 6.0 is no
// drag and 6.01 is one, while a hold counts from 0.8 itself, even when the pointer has not moved.
TEST(CanvasResponse, ADragStartsPastTheThresholdOrAfterALongHold) {
    struct Case {
        float distance;
        double held;
        bool drags;
    };
    for (const Case& c : {Case{6.0f, 0.1, false}, Case{6.01f, 0.1, true}, Case{0, 0.79, false},
                          Case{0, 0.8, true}, Case{2, 2.0, true}}) {
        EXPECT_EQ(drag_begins(c.distance, c.held, 6), c.drags) << c.distance << " " << c.held;
    }
}

// One frame with the canvas area under the pointer and the primary button down or up; the
// response the canvas reads of it.
CanvasInput canvas_frame(ResponseMemory& memory, bool down, bool ctrl_now) {
    // The input has to be in place before NewFrame, which finds presses by comparing MouseDown
    // with the frame before. A press therefore shows up only if the previous call had the button
    // up.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(100, 100);
    io.MouseDown[ImGuiMouseButton_Left] = down;
    io.KeyCtrl = ctrl_now;
    ImGui::NewFrame();
    // Pinning the window to the origin puts the 400 x 400 button under the fixed pointer at (100,
    // 100).
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::InvisibleButton("area", ImVec2(400, 400));
    // Read here, while the button is still ImGui's last item and its window is open; any widget
    // added between the two would become the last item instead.
    const CanvasInput in = read_canvas_response(memory, 0, true);
    ImGui::End();
    // Closes the ImGui frame, without which the next call could not begin another.
    ImGui::Render();
    return in;
}

TEST(CanvasResponse, APressKeepsTheModifiersItsEventCarried) {
    folionix::testing::create_headless_toolkit(ImVec2(800, 800));
    ResponseMemory memory;
    // Two idle frames come first because ImGui finds the hovered window among those laid out in
    // earlier frames, so a press in the very first frame would miss the button.
    canvas_frame(memory, false, false);
    canvas_frame(memory, false, false);
    // Ctrl went down with the press and was released before the frame ran.
    note_primary_press(Modifiers{.ctrl = true, .command = true});
    // The frame itself runs with Ctrl up, so the two sets of modifiers must differ:
    // press_modifiers comes from the note above, `modifiers` from the frame.
    const CanvasInput released = canvas_frame(memory, true, false);
    ASSERT_TRUE(released.primary_pressed);
    ASSERT_TRUE(released.press_modifiers);
    EXPECT_TRUE(released.press_modifiers->ctrl);
    EXPECT_FALSE(released.modifiers.ctrl);

    // A press no event announced (automation) takes the frame's modifiers, never an old press's.
    canvas_frame(memory, false, false);
    // The button was up in the frame before, so this is a new press. The earlier note was used up
    // by the first press; if it lingered, Ctrl would show here.
    const CanvasInput automated = canvas_frame(memory, true, false);
    ASSERT_TRUE(automated.primary_pressed);
    EXPECT_EQ(automated.press_modifiers, Modifiers{});
    ImGui::DestroyContext();
}

// Going back to straight alpha multiplies a channel by 255, divides by alpha and rounds: at alpha
// 13, 6 gives 117.7, so 118, and 12 gives 235.4, so 235. Alpha 0 has to give zeros without a
// division, and 200 at alpha 100 would be 510, so it stops at 255.
TEST(CanvasColour, PremultipliedColoursBlendTheSameWithStraightAlpha) {
    struct Case {
        Rgba premultiplied;
        Rgba straight;
    };
    for (const Case& c : {Case{{1, 6, 12, 13}, {20, 118, 235, 13}},
                          Case{{20, 115, 230, 255}, {20, 115, 230, 255}},
                          Case{{0, 0, 0, 0}, {0, 0, 0, 0}},
                          // A channel above its alpha is not a premultiplied colour: it saturates.
                          Case{{200, 0, 0, 100}, {255, 0, 0, 100}}}) {
        EXPECT_EQ(unpremultiplied(c.premultiplied), c.straight);
    }
    // The link tool's unselected outline is the selection blue at 60 %.
    EXPECT_EQ(scaled(selection_blue, 0.6f), (Rgba{12, 69, 138, 153}));
}

// The link tool: one link at user (100, 600)-(200, 700), that is screen (100, 100)-(200, 200).
struct LinkFixture : PageFixture {
    // Carries the selection, the last click and a drag under way from one frame to the next, so a
    // test needs a new fixture for an unrelated gesture.
    LinkGesture gesture;
    // Link 9 covers screen (300, 100)-(400, 200), which leaves a gap of 100 between the two links.
    std::vector<PageLink> links{{7, {100, 600, 200, 700}}, {9, {300, 600, 400, 700}}};

    // Runs one frame of the tool and returns the cursor it asks for; what the gesture changed is
    // read from `gesture`.
    std::optional<PointerShape> frame(const CanvasInput& in) {
        return link_tool_on_page(gesture, drawn, links, in);
    }
    void click(ScreenPoint at, double time) {
        // A click is a single frame. Its time matters, since two clicks are paired by the gap
        // between their times.
        CanvasInput in;
        in.pointer = at;
        in.clicked = true;
        in.time = time;
        frame(in);
    }
    void drag(ScreenPoint from, ScreenPoint to) {
        // Even the first frame has the pointer at the far end, as when a quick movement crosses
        // the drag threshold. The starting corner can therefore come only from press_origin.
        CanvasInput start;
        start.pointer = to;
        start.press_origin = from;
        start.drag_started = start.dragged = start.any_button_down = start.primary_down = true;
        frame(start);
        CanvasInput stop;
        stop.pointer = to;
        stop.press_origin = from;
        stop.drag_stopped = true;
        frame(stop);
    }
};

// Opening the properties takes the same link twice and a short gap: 0.4 opens them and 0.6 does
// not. A click on link 9 just 0.2 after one on link 7 selects link 9 but opens nothing. The last
// click decides the selection in each row.
TEST(LinkTool, TwoQuickClicksOnOneLinkOpenItsProperties) {
    struct Case {
        ScreenPoint second;
        double gap;
        bool opens;
        std::uint64_t selected;
    };
    for (const Case& c : {Case{{150, 150}, 0.4, true, 7}, Case{{150, 150}, 0.6, false, 7},
                          Case{{350, 150}, 0.2, false, 9}}) {
        LinkFixture f;
        f.click({150, 150}, 10);
        f.click(c.second, 10 + c.gap);
        EXPECT_EQ(f.gesture.properties_request.has_value(), c.opens) << c.gap;
        ASSERT_TRUE(f.gesture.selected);
        EXPECT_EQ(f.gesture.selected->link, c.selected);
    }
    LinkFixture f;
    f.click({150, 150}, 1);
    // Missing the links clears the remembered click as well as the selection, so a quick click on
    // the link after this one would count as the first of a new pair.
    f.click({500, 500}, 1.1);  // empty page area
    EXPECT_FALSE(f.gesture.selected);
    EXPECT_FALSE(f.gesture.last_click);
}

TEST(LinkTool, DrawnRectanglesNeedFourPointsEachWayAndStayOnThePage) {
    {
        LinkFixture f;
        // 3 wide and 40 high: one side under 4 is enough to discard the rectangle. The drag must
        // still be ended, or its start would linger into the next gesture.
        f.drag({10, 10}, {13, 50});
        EXPECT_FALSE(f.gesture.new_link);
        EXPECT_FALSE(f.gesture.drag_start);
    }
    {
        LinkFixture f;
        // Exactly 4 each way is accepted, so the limit is inclusive.
        f.drag({10, 10}, {14, 14});
        ASSERT_TRUE(f.gesture.new_link);
        EXPECT_NEAR(f.gesture.new_link->min.x, 10, 1e-3);
        // Screen y grows downwards and page y upwards, so the drag's end gives the lower edge, 800
        // - 14 = 786, and its start the upper one, 800 - 10 = 790.
        EXPECT_NEAR(f.gesture.new_link->min.y, 786, 1e-3);
        EXPECT_NEAR(f.gesture.new_link->max.x, 14, 1e-3);
        EXPECT_NEAR(f.gesture.new_link->max.y, 790, 1e-3);
    }
    {
        LinkFixture f;
        // The release point is pulled back to the page's corner at screen (600, 800), which is
        // page (600, 0); the start at screen y 750 gives the upper edge, 50.
        f.drag({550, 750}, {700, 900});  // past the bottom-right corner
        ASSERT_TRUE(f.gesture.new_link);
        EXPECT_NEAR(f.gesture.new_link->min.x, 550, 1e-3);
        EXPECT_NEAR(f.gesture.new_link->min.y, 0, 1e-3);
        EXPECT_NEAR(f.gesture.new_link->max.x, 600, 1e-3);
        EXPECT_NEAR(f.gesture.new_link->max.y, 50, 1e-3);
    }
}

TEST(LinkTool, CursorShowsTheLinkWithinTwoPointsAndTheMenuTargetsIt) {
    LinkFixture f;
    CanvasInput hover;
    // The link's left edge is at screen x 100, so 98 is exactly 2 away and still counts as over
    // the link, while 97 below is 3 away and shows the drawing cursor.
    hover.pointer = ScreenPoint{98, 150};
    EXPECT_EQ(f.frame(hover), PointerShape::PointingHand);
    hover.pointer = ScreenPoint{97, 150};
    EXPECT_EQ(f.frame(hover), PointerShape::Crosshair);

    CanvasInput secondary;
    secondary.pointer = ScreenPoint{350, 150};
    secondary.secondary_clicked = true;
    select_tool_link_menu(f.gesture, f.drawn, f.links, secondary);
    // The target is named by page and link id, here page 0 and link 9, not by the link's place in
    // the list, which is 1.
    EXPECT_EQ(f.gesture.context_link, (LinkRef{0, 9}));
    EXPECT_FALSE(f.gesture.selected);  // the select tool leaves the selection alone
}

TEST(HoverTexts, LinksNameTheirTargetAndCommentsTheirAuthor) {
    // Page targets count from 0 and index this list of labels. Target 0 reads "i", and target 9,
    // past the three labels, reads "?" instead of reaching outside the list.
    const std::vector<std::string> labels{"i", "ii", "1"};
    EXPECT_EQ(link_hover_text(annot::PageTarget{0}, labels), "Go to page i");
    EXPECT_EQ(link_hover_text(annot::PageTarget{9}, labels), "Go to page ?");
    EXPECT_EQ(link_hover_text(annot::UriTarget{"https://example.org/"}, labels),
              "https://example.org/");
    struct Other {
        annot::OtherTarget target;
        const char* shown;
    };
    // Some action names are turned into a phrase, a remote target shows its file name, and a name
    // with no phrase of its own is shown as it stands.
    for (const Other& o :
         {Other{annot::OtherTarget{"JavaScript"}, "JavaScript action"},
          Other{annot::OtherTarget{"SetOCGState"}, "Set layer visibility"},
          Other{annot::OtherTarget{"GoToR", annot::RemoteFile{"report.pdf", 2, std::nullopt, std::nullopt}},
                "report.pdf"},
          Other{annot::OtherTarget{"named destination"}, "named destination"}}) {
        EXPECT_EQ(link_hover_text(o.target, labels), o.shown);
    }

    annot::Comment c;
    c.subtype = "Highlight";
    // With no author and no contents, the subtype is the text that is left to show.
    EXPECT_EQ(comment_hover_text(c, false), "Highlight");
    EXPECT_EQ(comment_hover_text(c, true), std::nullopt);  // empty highlight, previews hidden
    // The flag that silenced the empty highlight does not silence a comment that has something to
    // say: author and contents appear, one to a line.
    c.author = "Ann";
    c.contents = "Check this";
    EXPECT_EQ(comment_hover_text(c, true), "Ann\nCheck this");
    // A reply gets no hover text of its own, even though this one has both an author and contents.
    c.in_reply_to = "x";
    EXPECT_EQ(comment_hover_text(c, false), std::nullopt);
}

// The tools on a page without a painter: each gesture leaves its edit in the tab's slot.
struct ToolsFixture : PageFixture {
    // Keeps the tools' state and the waiting edit between frames. Nothing in the fixture applies
    // or clears that edit, so it stays in the slot until a later gesture or the test itself
    // changes it.
    DocumentTab tab;
    PageToolContext context;
    ToolsFixture() {
        // Commenting, changing and cropping are allowed by default. Filling is not set here, so a
        // test that fills fields has to allow it itself.
        context.may_comment = context.may_modify = context.may_crop = true;
        context.author = "Ann";
    }
    PageToolsOutput frame(const CanvasInput& in) {
        // A new output each frame, so a selection found in it was made by that frame and not left
        // from an earlier one.
        PageToolsOutput out;
        // The null draw list means that nothing is painted, which is why tests using only this
        // method need no ImGui context.
        run_page_tools(tab, context, drawn, placement.screen, in, nullptr, out);
        return out;
    }
    void drag(ScreenPoint from, ScreenPoint to) {
        CanvasInput start;
        start.pointer = from;
        start.press_origin = from;
        start.hovered = true;
        start.drag_started = start.dragged = start.primary_down = start.any_button_down = true;
        frame(start);
        // The move keeps the button flags of the first frame but clears drag_started; left set, it
        // would announce a second drag from the same press.
        CanvasInput move = start;
        move.drag_started = false;
        move.pointer = to;
        frame(move);
        // The release frame is built afresh, so the button and dragged flags are down again and
        // just the end of the drag is reported.
        CanvasInput stop;
        stop.pointer = to;
        stop.press_origin = from;
        stop.hovered = true;
        stop.drag_stopped = stop.primary_released = true;
        frame(stop);
    }
};

TEST(PageTools, AToolsGestureQueuesOneEditReplacingOneWaiting) {
    ToolsFixture f;
    // A quick tool is a kind and a byte; for the comment tool the byte holds the CommentKind.
    f.context.tool = {settings::QuickTool::Kind::Comment,
                      static_cast<std::uint8_t>(CommentKind::Square)};
    f.drag({100, 100}, {200, 160});
    ASSERT_TRUE(f.tab.pending_operation);
    const auto* add = std::get_if<engine::EditOp::AddComment>(&f.tab.pending_operation->data);
    ASSERT_NE(add, nullptr);
    const auto* square = std::get_if<engine::comment_tool::Rectangle>(&add->comment.geometry);
    ASSERT_NE(square, nullptr);
    // Edges run left, bottom, right, top in page space: screen y 160 becomes 640, the bottom, and
    // screen y 100 becomes 700, the top.
    EXPECT_EQ(square->rect, (engine::Rect{100, 640, 200, 700}));
    EXPECT_EQ(add->comment.author, "Ann");

    // A second shape while the first waits unapplied takes the slot: the latest gesture wins.
    f.drag({300, 300}, {400, 400});
    ASSERT_TRUE(f.tab.pending_operation);
    const auto& latest = std::get<engine::EditOp::AddComment>(f.tab.pending_operation->data);
    EXPECT_EQ(std::get<engine::comment_tool::Rectangle>(latest.comment.geometry).rect,
              (engine::Rect{300, 400, 400, 500}));
}

// A click placing a stamp, a saved stamp, a new form field or a Fill & Sign mark, or ticking a
// check box, takes the slot from an edit still waiting there.
TEST(PageTools, AClickPlacingAStampOrAFieldReplacesAWaitingEdit) {
    settings::CustomStamp saved;
    saved.name = "Paid";
    saved.file = "/tmp/paid.png";
    using Kind = settings::QuickTool::Kind;
    struct Case {
        Kind kind;
        std::uint8_t sub;
        std::size_t made;  // the index of the edit's kind in EditOp's variant
    };
    // These empty edits exist to give the index of their kind. Reading it from the variant keeps
    // the table right if the order of the alternatives changes.
    const engine::EditOp stamp{engine::EditOp::AddComment{}};
    const engine::EditOp custom{engine::EditOp::AddStamp{}};
    const engine::EditOp field{engine::EditOp::AddField{}};
    const engine::EditOp filled{engine::EditOp::FillField{}};
    // A check box under the click at (100, 100), user space (100, 700).
    const std::optional<settings::SavedSignature> signature = settings::Typed{"Ann"};
    folionix::forms::FieldList form;
    folionix::forms::Field box;
    box.name = "agree";
    box.kind = folionix::forms::FieldKind::CheckBox;
    box.widgets.emplace_back();
    box.widgets.back().page = 0;
    box.widgets.back().on_state = "Yes";
    box.widgets.back().rect = {90, 690, 110, 710};
    form.fields.push_back(box);
    // Both Fill & Sign rows leave an AddComment, the same kind as a stamp. The Select row places
    // nothing: its click ticks the check box under it, which is a FillField.
    for (const Case& c : {Case{Kind::Stamp, 11, stamp.data.index()},
                          Case{Kind::CustomStamp, 0, custom.data.index()},
                          Case{Kind::AddField, 1, field.data.index()},
                          Case{Kind::FillSign, 1, stamp.data.index()},
                          Case{Kind::FillSign, 6, stamp.data.index()},
                          Case{Kind::Select, 0, filled.data.index()}}) {
        ToolsFixture f;
        f.context.tool = {c.kind, c.sub};
        // The context holds addresses, so the stamp, form and signature are declared outside the
        // loop and outlive the frames run with them.
        f.context.custom_stamp = &saved;
        f.context.fields = &form;
        f.context.may_fill = true;
        f.context.signature = &signature;
        // Preparation is on for the AddField row alone. The Select row needs it off, since its
        // click is meant to fill in the form and not to edit its layout.
        f.tab.tools.form.preparing = c.kind == Kind::AddField;
        // The waiting edit is of a kind no row expects, so a click that left it in the slot would
        // fail the index check.
        f.tab.pending_operation = engine::EditOp{engine::EditOp::DeletePages{{0}}};
        CanvasInput click;
        click.pointer = ScreenPoint{100, 100};
        click.hovered = true;
        click.clicked = true;
        f.frame(click);
        ASSERT_TRUE(f.tab.pending_operation);
        EXPECT_EQ(f.tab.pending_operation->data.index(), c.made) << static_cast<int>(c.kind);
        // A signature placed marks its page as the last one signed.
        const bool signs = c.kind == Kind::FillSign && c.sub == 6;
        EXPECT_EQ(f.tab.tools.last_signed_page, signs ? std::optional<std::uint64_t>(0) : std::nullopt);
    }
}

// A text box finished by a click elsewhere is out of the tab: its edit takes the slot rather
// than being lost to an edit still waiting there.
TEST(PageTools, ATextBoxFinishedByAClickReplacesAWaitingEdit) {
    ToolsFixture f;
    f.context.tool = {settings::QuickTool::Kind::AddText, 0};
    f.context.text_style.size = 12;
    TextBoxEdit box;
    box.text = "Hello";
    box.style.size = 12;
    box.rect = {300, 300, 400, 314};
    box.opening_rect = box.rect;
    // The box goes straight into the tab's state, as if opened and typed into earlier. The click
    // below is at page (100, 700), well outside its rectangle of (300, 300)-(400, 314), so it
    // counts as a click elsewhere.
    f.tab.tools.text_boxes.box = box;
    f.tab.pending_operation = engine::EditOp{engine::EditOp::DeletePages{{0}}};
    CanvasInput click;
    click.pointer = ScreenPoint{100, 100};
    click.hovered = true;
    click.clicked = true;
    f.frame(click);
    ASSERT_TRUE(f.tab.pending_operation);
    const auto* added = std::get_if<engine::EditOp::AddTextBox>(&f.tab.pending_operation->data);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->item.text, "Hello");
    // The click opened the next box.
    ASSERT_TRUE(f.tab.tools.text_boxes.box);
    // The empty text tells the new box from the finished one, which held "Hello".
    EXPECT_TRUE(f.tab.tools.text_boxes.box->text.empty());
}

// In form preparation a field's short name is written at its dark label's top-left corner,
// 3 points in and 1 down.
TEST(PageTools, AFieldsNameSitsAtItsLabelsCorner) {
    // The context has to exist before anything is painted, as the draw list and its font belong to
    // it.
    folionix::testing::create_headless_toolkit(ImVec2(800, 800));
    folionix::forms::FieldList form;
    folionix::forms::Field name;
    name.name = "person.name";
    name.widgets.emplace_back();
    name.widgets.back().page = 0;
    name.widgets.back().rect = {100, 500, 300, 530};
    form.fields.push_back(name);
    ToolsFixture f;
    f.context.tool = {settings::QuickTool::Kind::Select, 0};
    f.context.fields = &form;
    f.tab.tools.form.preparing = true;

    const auto frame = folionix::testing::draw_shapes_frame({[&](ImDrawList& list) {
        CanvasInput in;
        PageToolsOutput out;
        run_page_tools(f.tab, f.context, f.drawn, f.placement.screen, in, &list, out);
    }});
    // The label is the only black fill; the name the only white ink (no widget is primary).
    std::optional<ScreenRect> label, text;
    // The first vertex starts the box as a single point and later ones widen it. Starting from a
    // zero rectangle would wrongly stretch the box to the screen's origin.
    const auto grow = [](std::optional<ScreenRect>& box, const ImDrawVert& v) {
        if (!box) box = ScreenRect{{v.pos.x, v.pos.y}, {v.pos.x, v.pos.y}};
        box->min = {std::min(box->min.x, v.pos.x), std::min(box->min.y, v.pos.y)};
        box->max = {std::max(box->max.x, v.pos.x), std::max(box->max.y, v.pos.y)};
    };
    // The range counts entries of the index buffer, end excluded, so each vertex is reached
    // through its index. Staying inside the range leaves out anything drawn by others in the same
    // frame.
    for (int i = frame.ranges[0].first; i < frame.ranges[0].second; ++i) {
        const ImDrawVert& v = frame.list.VtxBuffer[frame.list.IdxBuffer[i]];
        if (v.col == IM_COL32(0, 0, 0, 255)) grow(label, v);
        if (v.col == IM_COL32(255, 255, 255, 255)) grow(text, v);
    }
    // Destroyed before the ASSERT lines, because a failed one returns from the test at once and
    // would leave the context alive for the tests that follow.
    ImGui::DestroyContext();

    ASSERT_TRUE(label);
    ASSERT_TRUE(text);
    // Glyph boxes start within a point or two of the pen; centred they would start 6 in.
    EXPECT_GT(text->min.x, label->min.x + 2.5f);
    EXPECT_LT(text->min.x, label->min.x + 5);
    EXPECT_GT(text->min.y, label->min.y + 0.5f);
    EXPECT_LT(text->min.y, label->min.y + 5);
}

// A shape just drawn is painted over its page for 20 seconds while the page's new image is made,
// whichever tool is out by then; an image asked for after it, once arrived, shows it instead.
TEST(PageTools, AShapeJustDrawnIsPaintedUntilThePageShowsIt) {
    folionix::testing::create_headless_toolkit(ImVec2(800, 800));
    ToolsFixture f;
    f.context.tool = {settings::QuickTool::Kind::Comment,
                      static_cast<std::uint8_t>(CommentKind::Circle)};
    // The drag's frames leave `time` at its default of 0, so the 20 seconds are counted from
    // there: 19.9 is inside them and 20.1 is not.
    f.drag({100, 100}, {200, 160});
    ASSERT_TRUE(f.tab.pending_operation);
    ASSERT_EQ(f.tab.recent_shapes.entries.size(), 1u);
    EXPECT_EQ(f.tab.recent_shapes.entries[0].kind, CommentKind::Circle);
    // The two points are where the drag began and ended, in page space and in that order, not a
    // sorted rectangle: y goes from 700 down to 640.
    EXPECT_EQ(f.tab.recent_shapes.entries[0].points,
              (std::vector<geom::Point>{{100, 700}, {200, 640}}));
    // With the edit gone and another tool chosen, extra painting can come only from the remembered
    // shape.
    f.tab.pending_operation.reset();
    f.context.tool = {settings::QuickTool::Kind::Select};
    // The vertices the page's tools paint in a frame at `time`.
    const auto painted = [&](double time) {
        const auto frame = folionix::testing::draw_shapes_frame({[&](ImDrawList& list) {
            CanvasInput in;
            in.time = time;
            PageToolsOutput out;
            run_page_tools(f.tab, f.context, f.drawn, f.placement.screen, in, &list, out);
        }});
        // Counts index entries. Comparing the count with that of a frame without the shape is
        // enough to tell whether the shape was painted.
        return frame.ranges[0].second - frame.ranges[0].first;
    };
    const int nothing = painted(100);  // long after: only the page image shows the shape
    EXPECT_GT(painted(19.9), nothing);
    EXPECT_EQ(painted(20.1), nothing);
    // Only ink, lines, arrows, rectangles and ovals are kept.
    record_recent_shape(f.tab.recent_shapes, 1, 0, CommentKind::Polygon, {});
    // The note is offered the circle's own valid points, so its kind must be the reason it is
    // refused.
    record_recent_shape(f.tab.recent_shapes, 1, 0, CommentKind::Note, f.tab.recent_shapes.entries[0].points);
    EXPECT_EQ(f.tab.recent_shapes.entries.size(), 1u);
    f.tab.invalidate_page(0);
    EXPECT_GT(painted(19.9), nothing);  // still painted until the new image is in
    // Time 19.9 is still within the 20 seconds, so the shape disappears because it was cleared and
    // not because it expired.
    f.tab.recent_shapes.clear_page(0);
    EXPECT_EQ(painted(19.9), nothing);
    ImGui::DestroyContext();
}

// The hand tool wins over the chosen tool: with commenting allowed, the drag still shows Grab and
// leaves no edit. Without that permission the Square tool shows NotAllowed and likewise leaves
// nothing in the slot.
TEST(PageTools, ToolsRespectThePermissionsAndTheHandTool) {
    struct Case {
        settings::QuickTool tool;
        bool hand;
        bool may_comment;
        std::optional<PointerShape> cursor;
    };
    using K = settings::QuickTool::Kind;
    const auto square = settings::QuickTool{K::Comment, static_cast<std::uint8_t>(CommentKind::Square)};
    for (const Case& c : {Case{square, false, true, PointerShape::Crosshair},
                          Case{square, false, false, PointerShape::NotAllowed},
                          Case{square, true, true, PointerShape::Grab},
                          Case{{K::Link}, false, true, PointerShape::Crosshair}}) {
        ToolsFixture f;
        f.context.tool = c.tool;
        f.context.hand = c.hand;
        f.context.may_comment = c.may_comment;
        f.drag({100, 100}, {200, 160});
        EXPECT_EQ(f.tab.tools.cursor, c.cursor) << static_cast<int>(c.tool.kind);
        if (!c.may_comment || c.hand) {
            EXPECT_FALSE(f.tab.pending_operation);
        }
    }
}

TEST(PageTools, TheHighlightToolMarksAnAreaAwayFromText) {
    // The context is given no page text, so the drag has no characters to follow and marks the
    // dragged area itself as one quadrilateral.
    ToolsFixture f;
    f.context.tool = {settings::QuickTool::Kind::Comment,
                      static_cast<std::uint8_t>(CommentKind::Highlight)};
    f.drag({100, 100}, {200, 160});
    ASSERT_TRUE(f.tab.pending_operation);
    const auto& add = std::get<engine::EditOp::AddComment>(f.tab.pending_operation->data);
    const auto* markup = std::get_if<engine::comment_tool::TextMarkup>(&add.comment.geometry);
    ASSERT_NE(markup, nullptr);
    ASSERT_EQ(markup->quads.size(), 1u);
}

// An area mark takes the Highlight tool's saved look (its yellow when none is saved), or the
// redaction preferences' outline and overlay text.
TEST(PageTools, AreaMarksLookAsTheirToolIsSetUp) {
    const std::vector<settings::CommentStyle> saved{
        {settings::CommentToolKind::Highlight, {0, 0.5, 1}, 0.4, 1, std::nullopt}};
    // Each row receives these preferences, but they should show only in the redaction row; the
    // highlight rows would fail if they took the green outline.
    settings::RedactPrefs prefs;
    prefs.use_overlay = true;
    prefs.overlay = "Withheld";
    prefs.outline = {0, 1, 0};
    struct Case {
        const char* what;
        settings::QuickTool tool;
        const std::vector<settings::CommentStyle>* styles;
        engine::Colour colour;
        std::string overlay;
    };
    // Rows without a saved style pass an empty list and not a null pointer.
    const std::vector<settings::CommentStyle> none;
    using K = settings::QuickTool::Kind;
    const auto highlight = settings::QuickTool{K::Comment, static_cast<std::uint8_t>(CommentKind::Highlight)};
    for (const Case& c : {Case{"saved highlight", highlight, &saved, {0, 0.5, 1}, ""},
                          Case{"first highlight", highlight, &none, {1, 0.82, 0}, ""},
                          Case{"redaction", settings::QuickTool{K::Redact}, &none, {0, 1, 0}, "Withheld"}}) {
        ToolsFixture f;
        f.context.tool = c.tool;
        f.context.comment_styles = c.styles;
        f.context.redact_prefs = &prefs;
        f.drag({100, 100}, {200, 160});
        ASSERT_TRUE(f.tab.pending_operation) << c.what;
        const auto& add = std::get<engine::EditOp::AddComment>(f.tab.pending_operation->data);
        EXPECT_TRUE(add.comment.style.colour == c.colour) << c.what;
        EXPECT_EQ(add.comment.author, "Ann") << c.what;
        // The geometry tells the two marks apart. The other branch demands that the row expects no
        // overlay, so a redaction that came out as a plain highlight could not pass unnoticed.
        if (const auto* mark = std::get_if<engine::comment_tool::RedactionMark>(&add.comment.geometry)) {
            EXPECT_EQ(mark->overlay_text, c.overlay) << c.what;
        } else {
            EXPECT_TRUE(c.overlay.empty()) << c.what;
        }
    }
}

TEST(PageTools, ASelectClickPicksTheCommentUnderThePointerOrNone) {
    ToolsFixture f;
    PageAnnotations annotations;
    annot::Comment c;
    c.page = 0;
    // Differs on purpose from the comment's place in the list, 0, so the check below shows that
    // the selection carries the comment's own index.
    c.index = 3;
    c.subtype = "Square";
    c.rect = {100, 600, 200, 700};
    annotations.comments = PageComments({c});
    f.context.annotations = &annotations;
    CanvasInput in;
    in.hovered = true;
    in.clicked = true;
    in.pointer = ScreenPoint{150, 150};
    auto out = f.frame(in);
    ASSERT_TRUE(out.comment_selection);
    EXPECT_EQ(*out.comment_selection, (std::pair<std::uint64_t, std::uint64_t>{0, 3}));
    in.pointer = ScreenPoint{400, 400};
    out = f.frame(in);
    ASSERT_TRUE(out.comment_selection);
    // The selection is an optional inside an optional. The outer one says that the click decided
    // the selection, the inner one is empty when the click hit no comment, so the caller has to
    // clear its selection and not leave it as it was.
    EXPECT_FALSE(*out.comment_selection);
}

// A press-drag on a comment selects it whatever may be changed; it moves only a comment that may
// be changed: not in a document that takes no comments, nor a locked one.
TEST(PageTools, APressDragSelectsTheCommentAndMovesOnlyOneThatMayChange) {
    struct Case {
        const char* what;
        bool may_comment;
        bool locked;
        bool moved;
    };
    for (const Case& c : {Case{"editable", true, false, true},
                          Case{"read-only document", false, false, false},
                          Case{"locked comment", true, true, false}}) {
        ToolsFixture f;
        f.context.may_comment = c.may_comment;
        PageAnnotations annotations;
        annot::Comment square;
        square.page = 0;
        square.index = 3;
        square.subtype = "Square";
        square.rect = {100, 600, 200, 700};
        square.locked = c.locked;
        annotations.comments = PageComments({square});
        f.context.annotations = &annotations;
        CanvasInput start;
        start.pointer = start.press_origin = ScreenPoint{150, 150};
        start.hovered = true;
        start.drag_started = start.dragged = start.primary_down = start.any_button_down = true;
        // The first frame of the drag already reports the selection, before any movement and in
        // the rows that may not move the comment too.
        const PageToolsOutput out = f.frame(start);
        ASSERT_TRUE(out.comment_selection) << c.what;
        EXPECT_EQ(*out.comment_selection, (std::pair<std::uint64_t, std::uint64_t>{0, 3})) << c.what;
        // The tool reports a selection but does not store it in the context. The test does the
        // caller's part here, so that the release frame finds the comment selected.
        f.context.selected_comment = std::pair<std::uint64_t, std::uint64_t>{0, 3};
        CanvasInput stop;
        // The release is 30 right and 40 down from the press, a real move, so an empty slot
        // afterwards means the move was refused.
        stop.pointer = ScreenPoint{180, 190};
        stop.press_origin = start.press_origin;
        stop.hovered = true;
        stop.drag_stopped = stop.primary_released = true;
        f.frame(stop);
        EXPECT_EQ(f.tab.pending_operation.has_value(), c.moved) << c.what;
    }
}

// The pointer over a redaction mark fills each of its quadrilaterals' boxes in the preferences'
// hover colour, whatever the tool; the hover outline goes with the select tool, and with Fill &
// Sign only over one of its own items.
TEST(PageTools, TheCommentUnderThePointerShowsItsHoverFeedback) {
    struct Case {
        const char* what;
        settings::QuickTool::Kind tool;
        const char* subtype;
        bool fill_sign;
        std::optional<ScreenRect> filled;  // the hover colour's extent, none when not painted
        bool outlined;
    };
    using K = settings::QuickTool::Kind;
    // The mark's quadrilateral on screen: page y 690 and 640 become 110 and 160.
    const ScreenRect quad{{110, 110}, {190, 160}};
    for (const Case& c : {Case{"redaction mark, select", K::Select, "Redact", false, quad, true},
                          Case{"redaction mark, other tool", K::Crop, "Redact", false, quad, false},
                          Case{"square, select", K::Select, "Square", false, std::nullopt, true},
                          Case{"Fill & Sign item", K::FillSign, "FreeText", true, std::nullopt, true},
                          Case{"other comment, Fill & Sign", K::FillSign, "FreeText", false,
                               std::nullopt, false}}) {
        // Created anew for each row, matching the DestroyContext inside the loop.
        folionix::testing::create_headless_toolkit(ImVec2(800, 800));
        ToolsFixture f;
        f.context.tool = {c.tool, 0};
        settings::RedactPrefs prefs;
        prefs.hover_fill = {0.5, 1.5, -1};  // clamped to 0..1 before it is scaled
        f.context.redact_prefs = &prefs;
        PageAnnotations annotations;
        annot::Comment mark;
        mark.page = 0;
        mark.index = 3;
        mark.subtype = c.subtype;
        mark.fill_sign = c.fill_sign;
        mark.rect = {100, 600, 200, 700};
        // Smaller than the comment's rectangle, so the extent check shows that the fill follows
        // the quadrilateral. The rows that are not redactions get it too and must still stay
        // unfilled.
        mark.quad_points = {{110, 690, 190, 690, 110, 640, 190, 640}};
        annotations.comments = PageComments({mark});
        f.context.annotations = &annotations;
        const auto frame = folionix::testing::draw_shapes_frame({[&](ImDrawList& list) {
            CanvasInput in;
            in.hovered = true;
            in.pointer = ScreenPoint{150, 130};
            PageToolsOutput out;
            run_page_tools(f.tab, f.context, f.drawn, f.placement.screen, in, &list, out);
        }});
        std::optional<ScreenRect> filled;
        bool outlined = false;
        for (int i = frame.ranges[0].first; i < frame.ranges[0].second; ++i) {
            const ImDrawVert& v = frame.list.VtxBuffer[frame.list.IdxBuffer[i]];
            // The hover colour as painted: 0.5 x 255 = 127.5 is cut to 127, 1.5 is clamped and
            // gives 255, and -1 gives 0.
            if (v.col == IM_COL32(127, 255, 0, 255)) {
                if (!filled) filled = ScreenRect{{v.pos.x, v.pos.y}, {v.pos.x, v.pos.y}};
                filled->min = {std::min(filled->min.x, v.pos.x), std::min(filled->min.y, v.pos.y)};
                filled->max = {std::max(filled->max.x, v.pos.x), std::max(filled->max.y, v.pos.y)};
            }
            // One vertex in the outline's colour is enough; its position is not checked.
            outlined = outlined || v.col == im_colour(hover_blue);
        }
        ImGui::DestroyContext();
        // Has to stop the test on a mismatch, because the lines below read c.filled whenever
        // something was painted.
        ASSERT_EQ(filled.has_value(), c.filled.has_value()) << c.what;
        if (filled) {
            EXPECT_NEAR(filled->min.x, c.filled->min.x, 0.6) << c.what;
            EXPECT_NEAR(filled->min.y, c.filled->min.y, 0.6) << c.what;
            EXPECT_NEAR(filled->max.x, c.filled->max.x, 0.6) << c.what;
            EXPECT_NEAR(filled->max.y, c.filled->max.y, 0.6) << c.what;
        }
        EXPECT_EQ(outlined, c.outlined) << c.what;
    }
}

// A select-tool click boxes the picture under it, with its drawing's bounds, and nothing else:
// a click on text or on no picture drops the box.
TEST(PageTools, ASelectClickBoxesThePictureUnderIt) {
    ToolsFixture f;
    f.context.tool = {settings::QuickTool::Kind::Select, 0};
    f.context.revision = 7;
    // Text under every point, as the page's object list has it: never boxed.
    f.context.list_objects = [](std::uint64_t) {
        SelectedObject text;
        text.kind = ObjectKind::ContentObject;
        text.rect = {0, 0, 600, 800};
        return PageObjectList{std::vector<SelectedObject>{text}};
    };
    edit::ImagePlacement under, other;
    // Listed first and away from the click, so the picture under the pointer has index 1 and an
    // answer that simply took the first picture would fail.
    other.bounds = {10, 10, 50, 50};
    under.bounds = {100, 600, 200, 700};
    f.context.list_images = [&](std::uint64_t) {
        return page_images_of({other, under});
    };
    // Answers with an index into the list of pictures above, where 1 is `under`; outside its
    // bounds there is no picture.
    f.context.object_at = [](std::uint64_t page, geom::Point at) -> std::optional<std::size_t> {
        if (page == 0 && at.x >= 100 && at.x <= 200 && at.y >= 600 && at.y <= 700) return 1;
        return std::nullopt;
    };
    const auto click = [&](ScreenPoint at) {
        CanvasInput in;
        in.hovered = true;
        in.clicked = true;
        in.pointer = at;
        f.frame(in);
    };
    click({150, 150});  // page point (150, 650)
    ASSERT_TRUE(f.tab.tools.inspected);
    EXPECT_EQ(f.tab.tools.inspected->rect, (geom::Rect{100, 600, 200, 700}));
    EXPECT_EQ(f.tab.tools.inspected->index, 1u);
    // The box remembers the revision it was made at, as set in the context above.
    EXPECT_EQ(f.tab.tools.inspected->revision, 7u);
    // The box from the first click is still there at this point, so the check shows that it is
    // dropped and not merely never made.
    click({400, 400});  // text only
    EXPECT_FALSE(f.tab.tools.inspected);
}

}  // namespace
}  // namespace folionix::ui::canvas
