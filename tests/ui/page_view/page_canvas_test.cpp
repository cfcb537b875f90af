#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "engine/document/page_info.hpp"
#include "render/page_text.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_canvas.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_tools_editing.hpp"

namespace folionix::ui::canvas {
namespace {

struct PaintedIcon {
    ScreenRect square;
    std::string name;
    Rgba tint;
};

// One 200 × 300 page at (50, 40) whose render failed, drawn with an icon painter that records.
TEST(PageCanvas, AFailedPageShowsTheAlertIconAboveItsCentre) {
    folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    std::vector<engine::PageInfo> pages(1);
    pages[0].width = 200;
    pages[0].height = 300;
    PageLayout layout;
    layout.page_rects = {ScreenRect{{50, 40}, {250, 340}}};
    layout.shown_pages = {0};
    DocumentTab tab;
    tab.render_errors[0] = "broken stream";
    std::vector<PaintedIcon> painted;
    PageToolContext tools;
    tools.paint_icon = [&](ImDrawList*, const ScreenRect& square, std::string_view name, Rgba tint) {
        painted.push_back({square, std::string(name), tint});
    };
    CanvasFrame frame;
    frame.pages = pages;
    frame.layout = &layout;
    frame.visible = ScreenRect{{0, 0}, {800, 600}};
    frame.tools = &tools;

    ImGui::NewFrame();
    ImGui::Begin("canvas");
    const CanvasOutput out = page_canvas(tab, frame);
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext();

    // A failed page asks for no image.
    EXPECT_TRUE(out.wishes.empty());
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].name, "triangle-alert");
    EXPECT_EQ(painted[0].tint, (Rgba{0xc8, 0x3a, 0x3a, 255}));
    // Size 26 in a 28-point box centred 26 above the page's centre (150, 190).
    EXPECT_FLOAT_EQ(painted[0].square.width(), 26);
    EXPECT_FLOAT_EQ(painted[0].square.height(), 26);
    EXPECT_FLOAT_EQ(painted[0].square.centre().x, 150);
    EXPECT_FLOAT_EQ(painted[0].square.centre().y, 164);
}

// The box around the vertices drawn in one colour, none when nothing was.
std::optional<ScreenRect> painted_in(const ImDrawList& list, Rgba premultiplied) {
    std::optional<ScreenRect> box;
    for (const ImDrawVert& v : list.VtxBuffer) {
        if (v.col != im_colour(premultiplied)) continue;
        if (!box) box = ScreenRect{{v.pos.x, v.pos.y}, {v.pos.x, v.pos.y}};
        box->min = {std::min(box->min.x, v.pos.x), std::min(box->min.y, v.pos.y)};
        box->max = {std::max(box->max.x, v.pos.x), std::max(box->max.y, v.pos.y)};
    }
    return box;
}

// One 200 × 300 page drawn at (50, 40) with `letters` on one line of its text, 6 points a
// letter from (10, 20), and the frame that draws it in an 800 × 600 window.
struct OneTextPage {
    std::vector<engine::PageInfo> pages = std::vector<engine::PageInfo>(1);
    PageLayout layout;
    std::shared_ptr<render::PageText> text = std::make_shared<render::PageText>();
    PageToolContext tools;

    explicit OneTextPage(std::string_view letters) {
        pages[0].width = 200;
        pages[0].height = 300;
        layout.page_rects = {ScreenRect{{50, 40}, {250, 340}}};
        layout.shown_pages = {0};
        for (std::size_t i = 0; i < letters.size(); ++i) {
            render::PageChar c;
            c.text = std::string(1, letters[i]);
            const float left = 10.0f + 6.0f * static_cast<float>(i);
            c.rect = {left, 20, left + 6, 30};
            text->chars.push_back(c);
            text->lines.push_back(0);
            text->space_before.push_back(0);
        }
    }

    CanvasFrame frame() {
        CanvasFrame out;
        out.pages = pages;
        out.layout = &layout;
        out.visible = ScreenRect{{0, 0}, {800, 600}};
        out.tools = &tools;
        return out;
    }
};

// Three letters on one line of a 200 × 300 page drawn at (50, 40); hits on "ab" (the current
// one) and "c", and a selection of all three.
TEST(PageCanvas, FindHitsAndTheSelectionArePaintedInTheirColours) {
    folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    OneTextPage page("abc");
    DocumentTab tab;
    tab.page_texts[0] = page.text;
    tab.find.emplace();
    tab.find->hits = {{0, 0, 2}, {0, 2, 3}};
    tab.find->current = 0;
    tab.text_selection = TextSelection{TextSelection::Kind::Range, 0, 3, {}, 0};
    CanvasFrame frame = page.frame();

    ImGui::NewFrame();
    ImGui::Begin("canvas");
    page_canvas(tab, frame);
    const ImDrawList& list = *ImGui::GetWindowDrawList();
    // Hits a pixel wider than their letters on every side; the selection on the letters.
    const auto current = painted_in(list, {110, 60, 0, 110});
    const auto other = painted_in(list, {90, 76, 0, 90});
    const auto selected = painted_in(list, {16, 34, 66, 70});
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext();

    const auto near = [](const std::optional<ScreenRect>& r, ScreenRect want) {
        return r && std::abs(r->min.x - want.min.x) < 0.6f && std::abs(r->min.y - want.min.y) < 0.6f &&
               std::abs(r->max.x - want.max.x) < 0.6f && std::abs(r->max.y - want.max.y) < 0.6f;
    };
    EXPECT_TRUE(near(current, {{59, 59}, {73, 71}}));
    EXPECT_TRUE(near(other, {{71, 59}, {79, 71}}));
    EXPECT_TRUE(near(selected, {{60, 60}, {78, 70}}));
}

// Where the first vertex of a colour lies in the page's drawing, or the end when it has none.
std::size_t first_vertex_in(const ImDrawList& list, ImU32 colour) {
    for (int i = 0; i < list.VtxBuffer.Size; ++i) {
        if (list.VtxBuffer[i].col == colour) return static_cast<std::size_t>(i);
    }
    return static_cast<std::size_t>(list.VtxBuffer.Size);
}

// Where the first vertex drawn with a texture lies in the page's drawing, or the end when none was.
std::size_t first_vertex_of(const ImDrawList& list, ImTextureID texture) {
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.TextureId != texture || cmd.ElemCount == 0) continue;
        return cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset)];
    }
    return static_cast<std::size_t>(list.VtxBuffer.Size);
}

// Where one frame of the canvas, in a window over the whole toolkit screen, drew the page's
// outline (the border colour a fifth darker, alpha included), the find hit, the selection and
// the first draw of each texture asked for; `end` where nothing was drawn. The frame ends the
// toolkit's context.
struct DrawOrder {
    std::size_t outline = 0;
    std::size_t hit = 0;
    std::size_t selected = 0;
    std::vector<std::size_t> textures;
    std::optional<ImVec4> clip_of_first_texture;  // of its last draw
    std::size_t end = 0;
};

DrawOrder draw_order(DocumentTab& tab, const CanvasFrame& frame, std::vector<ImTextureID> textures = {}) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(800, 600));
    ImGui::Begin("canvas");
    page_canvas(tab, frame);
    const ImDrawList& list = *ImGui::GetWindowDrawList();
    DrawOrder order;
    order.outline = first_vertex_in(list, IM_COL32(80, 80, 80, 204));
    order.hit = first_vertex_in(list, im_colour({90, 76, 0, 90}));
    order.selected = first_vertex_in(list, im_colour({16, 34, 66, 70}));
    for (const ImTextureID texture : textures) order.textures.push_back(first_vertex_of(list, texture));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (!textures.empty() && cmd.TextureId == textures[0] && cmd.ElemCount > 0)
            order.clip_of_first_texture = cmd.ClipRect;
    }
    order.end = static_cast<std::size_t>(list.VtxBuffer.Size);
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext();
    return order;
}

// The sheet is finished before anything is drawn over it: its outline, then the find hits,
// then the selection. One letter on a 200 × 300 page, found and selected.
TEST(PageCanvas, TheOutlineComesBeforeTheHitsAndTheSelection) {
    folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    OneTextPage page("a");
    DocumentTab tab;
    tab.page_texts[0] = page.text;
    tab.find.emplace();
    tab.find->hits = {{0, 0, 1}};
    tab.text_selection = TextSelection{TextSelection::Kind::Range, 0, 1, {}, 0};
    CanvasFrame frame = page.frame();
    frame.colours.border = IM_COL32(100, 100, 100, 255);

    const DrawOrder drawn = draw_order(tab, frame);
    ASSERT_LT(drawn.outline, drawn.end);
    ASSERT_LT(drawn.hit, drawn.end);
    ASSERT_LT(drawn.selected, drawn.end);
    EXPECT_LT(drawn.outline, drawn.hit);
    EXPECT_LT(drawn.hit, drawn.selected);
}

// An added text item dragged with "Edit text & images", or just dropped and not yet drawn where
// it went: the page without it and the item's part of the page image are painted first, and the
// outline, the find hit and the selection over them, where they stay visible.
TEST(PageCanvas, ADraggedItemsPageComesBeforeTheOutlineTheHitsAndTheSelection) {
    struct Case {
        const char* what;
        bool dragging;
    };
    for (const Case c : {Case{"dragged", true}, Case{"dropped", false}}) {
        SCOPED_TRACE(c.what);
        folionix::testing::create_headless_toolkit(ImVec2(800, 600));
        OneTextPage page("a");
        page.tools.tool.kind = settings::QuickTool::Kind::EditText;
        edit::AddedText text;
        text.text = "moved";
        text.x0 = 20;
        text.y0 = 200;
        text.x1 = 80;
        text.y1 = 220;
        page.tools.list_added_items = [text](std::uint64_t) {
            return std::vector<PageAddedItem>{{0, text}};
        };
        DocumentTab tab;
        tab.page_texts[0] = page.text;
        tab.find.emplace();
        tab.find->hits = {{0, 0, 1}};
        tab.text_selection = TextSelection{TextSelection::Kind::Range, 0, 1, {}, 0};
        // The page's image is from before the move, which is in: it still shows the item where
        // it was picked up.
        const auto page_image = std::make_shared<Texture>(Texture{7, 200, 300});
        tab.page_renders[0] = PageRender{page_image, stale_render_key};
        tab.tools.move_background.key = EditorBackgroundKey{0, 0, EditedThing::AddedItem, 0};
        tab.tools.move_background.texture = std::make_shared<Texture>(Texture{9, 200, 300});
        CanvasInput input;
        input.hovered = true;
        input.pointer = ScreenPoint{130, 150};
        if (c.dragging) {
            input.primary_down = true;
            input.dragged = true;
            tab.tools.text_boxes.drag = AddedItemDrag{0, 0, true, 0, 0, ScreenPoint{100, 130}};
        } else {
            tab.tools.text_boxes.dropped = DroppedItem{0, 0, {20, 200, 80, 220}, {50, 180, 110, 200}};
            tab.dragged_object = DraggedObject{0, true, true, std::nullopt};
        }
        CanvasFrame frame = page.frame();
        frame.input = &input;
        frame.colours.border = IM_COL32(100, 100, 100, 255);

        const DrawOrder drawn = draw_order(tab, frame, {reinterpret_cast<ImTextureID>(9)});
        const std::size_t backdrop = drawn.textures[0];
        ASSERT_LT(backdrop, drawn.end) << "the page without the item is painted";
        ASSERT_LT(drawn.hit, drawn.end);
        ASSERT_LT(drawn.selected, drawn.end);
        EXPECT_LT(backdrop, drawn.outline);
        EXPECT_LT(drawn.outline, drawn.hit);
        EXPECT_LT(drawn.hit, drawn.selected);
    }
}

// The page drawn without what is open in place is painted over the whole page, clipped to it,
// before the outline, the find hit and the selection, only while it is of the document as it is
// now and belongs to the open paragraph or to the existing item whose text box is open.
TEST(PageCanvas, TheEditingBackdropComesBeforeTheOutlineTheHitsAndTheSelection) {
    struct Case {
        const char* what;
        EditedThing thing;
        std::uint64_t backdrop_item;
        std::uint64_t backdrop_revision;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> open_paragraph;
        std::optional<std::optional<std::uint64_t>> text_box;  // its target
        bool painted;
    };
    const std::optional<std::uint64_t> new_box;
    const Case cases[] = {
        {"paragraph open", EditedThing::Paragraph, 3, 5, std::pair{0u, 3u}, std::nullopt, true},
        {"another paragraph open", EditedThing::Paragraph, 3, 5, std::pair{0u, 4u}, std::nullopt, false},
        {"no paragraph open", EditedThing::Paragraph, 3, 5, std::nullopt, std::nullopt, false},
        {"of an earlier state", EditedThing::Paragraph, 3, 4, std::pair{0u, 3u}, std::nullopt, false},
        {"item retyped", EditedThing::AddedItem, 2, 5, std::nullopt, std::optional<std::uint64_t>{2}, true},
        {"another item retyped", EditedThing::AddedItem, 2, 5, std::nullopt, std::optional<std::uint64_t>{1}, false},
        {"new box", EditedThing::AddedItem, 2, 5, std::nullopt, new_box, false},
        {"item, paragraph open", EditedThing::AddedItem, 2, 5, std::pair{0u, 2u}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folionix::testing::create_headless_toolkit(ImVec2(800, 600));
        OneTextPage page("a");
        page.tools.tool.kind = settings::QuickTool::Kind::EditText;
        page.tools.revision = 5;
        page.tools.open_paragraph = c.open_paragraph;
        DocumentTab tab;
        tab.page_texts[0] = page.text;
        tab.find.emplace();
        tab.find->hits = {{0, 0, 1}};
        tab.text_selection = TextSelection{TextSelection::Kind::Range, 0, 1, {}, 0};
        tab.page_renders[0] = PageRender{std::make_shared<Texture>(Texture{7, 200, 300}), 0};
        tab.tools.text_background.key = EditorBackgroundKey{c.backdrop_revision, 0, c.thing, c.backdrop_item};
        tab.tools.text_background.texture = std::make_shared<Texture>(Texture{9, 200, 300});
        if (c.text_box) {
            TextBoxEdit box;
            box.page = 0;
            box.target = *c.text_box;
            tab.tools.text_boxes.box = box;
        }
        CanvasInput input;
        CanvasFrame frame = page.frame();
        frame.input = &input;
        frame.colours.border = IM_COL32(100, 100, 100, 255);

        const DrawOrder drawn = draw_order(tab, frame, {reinterpret_cast<ImTextureID>(9)});
        const std::size_t backdrop = drawn.textures[0];
        const std::optional<ImVec4>& clip = drawn.clip_of_first_texture;
        ASSERT_LT(drawn.hit, drawn.end);
        ASSERT_LT(drawn.selected, drawn.end);
        EXPECT_EQ(editing_backdrop_shown(tab, 0, 5, c.open_paragraph), c.painted);
        if (!c.painted) {
            EXPECT_EQ(backdrop, drawn.end);
            continue;
        }
        ASSERT_LT(backdrop, drawn.end) << "the page without the edited text is painted";
        EXPECT_LT(backdrop, drawn.outline);
        EXPECT_LT(drawn.outline, drawn.hit);
        EXPECT_LT(drawn.hit, drawn.selected);
        ASSERT_TRUE(clip);
        EXPECT_FLOAT_EQ(clip->x, 50);
        EXPECT_FLOAT_EQ(clip->y, 40);
        EXPECT_FLOAT_EQ(clip->z, 250);
        EXPECT_FLOAT_EQ(clip->w, 340);
    }
}

// A signature stamp being moved: the page from the preview's own rendering and the signature at
// its dragged place are painted before the find hit and the selection, which stay in sight.
TEST(PageCanvas, ADraggedSignaturesPageComesBeforeTheHitsAndTheSelection) {
    folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    OneTextPage page("a");
    annot::Comment stamp;
    stamp.page = 0;
    stamp.index = 2;
    stamp.subtype = "Stamp";
    stamp.rect = {100, 200, 150, 250};
    PageAnnotations annotations;
    annotations.comments = PageComments({stamp});
    page.tools.tool.kind = settings::QuickTool::Kind::Select;
    page.tools.may_comment = true;
    page.tools.annotations = &annotations;
    page.tools.selected_comment = std::pair<std::uint64_t, std::uint64_t>{0, 2};
    page.tools.revision = 7;
    DocumentTab tab;
    tab.page_texts[0] = page.text;
    tab.find.emplace();
    tab.find->hits = {{0, 0, 1}};
    tab.text_selection = TextSelection{TextSelection::Kind::Range, 0, 1, {}, 0};
    tab.page_renders[0] = PageRender{std::make_shared<Texture>(Texture{7, 200, 300}), 65536};
    SignatureDragPreview& preview = tab.tools.signature_preview;
    preview.key = PreviewKey{7, 0, 2};
    preview.image = std::make_shared<Texture>(Texture{21, 4, 2});
    preview.background = std::make_shared<Texture>(Texture{22, 200, 300});
    CommentDrag drag;
    drag.kind = 1;
    drag.comment = 2;
    drag.press = ScreenPoint{175, 115};
    tab.tools.comment_drag = drag;
    CanvasInput input;
    input.hovered = true;
    input.pointer = ScreenPoint{185, 125};
    input.primary_down = true;
    input.dragged = true;
    CanvasFrame frame = page.frame();
    frame.input = &input;

    const DrawOrder drawn = draw_order(
        tab, frame, {reinterpret_cast<ImTextureID>(22), reinterpret_cast<ImTextureID>(21)});
    const std::size_t background = drawn.textures[0];
    const std::size_t signature = drawn.textures[1];
    ASSERT_LT(background, drawn.end) << "the preview is painted";
    ASSERT_LT(signature, drawn.end);
    ASSERT_LT(drawn.hit, drawn.end);
    ASSERT_LT(drawn.selected, drawn.end);
    EXPECT_LT(background, signature);
    EXPECT_LT(signature, drawn.hit);
    EXPECT_LT(drawn.hit, drawn.selected);
}

// A column dragged out over the page is framed while the drag lasts, not after it.
TEST(PageCanvas, AColumnBeingDraggedIsFramed) {
    for (const bool dragging : {true, false}) {
        folionix::testing::create_headless_toolkit(ImVec2(800, 600));
        std::vector<engine::PageInfo> pages(1);
        pages[0].width = 200;
        pages[0].height = 300;
        PageLayout layout;
        layout.page_rects = {ScreenRect{{50, 40}, {250, 340}}};
        layout.shown_pages = {0};
        DocumentTab tab;
        tab.page_texts[0] = std::make_shared<render::PageText>();
        tab.text_selection = TextSelection{TextSelection::Kind::Rectangle, 0, 0, {80, 90, 20, 30}, 0};
        tab.text_select.drag_selecting = dragging;
        // The pointer still dragging keeps the drag going into this frame; no tool runs.
        CanvasInput input;
        input.dragged = dragging;
        CanvasFrame frame;
        frame.pages = pages;
        frame.layout = &layout;
        frame.visible = ScreenRect{{0, 0}, {800, 600}};
        frame.input = &input;
        ImGui::NewFrame();
        ImGui::Begin("canvas");
        page_canvas(tab, frame);
        const auto framed = painted_in(*ImGui::GetWindowDrawList(), {58, 123, 240, 255});
        ImGui::End();
        ImGui::EndFrame();
        ImGui::DestroyContext();
        if (!dragging) {
            EXPECT_FALSE(framed);
            continue;
        }
        ASSERT_TRUE(framed);
        EXPECT_NEAR(framed->min.x, 70, 1.5);
        EXPECT_NEAR(framed->min.y, 70, 1.5);
        EXPECT_NEAR(framed->max.x, 130, 1.5);
        EXPECT_NEAR(framed->max.y, 130, 1.5);
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
