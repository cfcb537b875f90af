// FOLIONIX_ALONE: a whole-window fixture, compiled on its own rather than in a shared batch.
// Editing an image in place with "Edit text & images" through whole window frames: select,
// resize by a corner, crop with the frame's handles, delete with the key, undo; the saved file
// is checked by qpdf and mutool.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "annot/comment_list.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "engine/session/page_objects.hpp"
#include "support/command_output.hpp"
#include "support/app_frame.hpp"
#include "support/document_frames.hpp"
#include "support/temp_path.hpp"
#include "ui/window/menus/image_menu_actions.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// Page 1 of this file is 612 × 392 points with one image drawn at (184, 100)–(428, 244).
constexpr const char* kImagePage = "filters/image-streams-small.pdf";
constexpr double kPageHeight = 392;

class ImageOverlayFrames : public folionix::testing::DocumentFrames {
protected:
    void frame(std::optional<ImVec2> pointer = std::nullopt, bool down = false,
               std::optional<int> key = std::nullopt) {
        std::vector<KeyEvent> keys;
        if (key) keys.push_back(KeyEvent{*key});
        folionix::testing::app_frame(
            app, time_, {.pointer = pointer, .buttons = {down}, .keys = std::move(keys)});
    }
    // A point of the first page given in PDF units (y up).
    ImVec2 at(double x, double y) {
        const canvas::ScreenRect r = view().tab.page_rects.front().second;
        const double fx = x / page_width_, fy = (page_height_ - y) / page_height_;
        return {r.min.x + static_cast<float>(fx) * r.width(),
                r.min.y + static_cast<float>(fy) * r.height()};
    }
    void drag(ImVec2 from, ImVec2 to) {
        frame(from);
        frame(from, true);
        for (int i = 1; i <= 4; ++i)
            frame(ImVec2(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), true);
        frame(to, false);
        frame(to);
    }
    void click(ImVec2 where) {
        frame(where);
        frame(where, true);
        frame(where, false);
        frame(where);
    }
    void press(int key) {
        frame(std::nullopt, false, key);
        frame();
    }
    std::vector<edit::ImagePlacement> images() {
        auto listed = engine::page_images(doc(), 0);
        EXPECT_TRUE(listed);
        return listed ? *listed : std::vector<edit::ImagePlacement>{};
    }
    canvas::ImageSelection& selection() { return view().tab.tools.images.selection; }

    double page_width_ = 612;
    double page_height_ = kPageHeight;
};

TEST_F(ImageOverlayFrames, SelectResizeCropDeleteAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    open(kImagePage);
    const auto original = doc().current_bytes();
    ASSERT_TRUE(original);
    ASSERT_EQ(images().size(), 1u);
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};

    click(at(306, 172));
    ASSERT_EQ(selection().mode, canvas::ImageMode::Selected);
    EXPECT_EQ(selection().image, 0u);
    // The image is not also picked by the multi-object selection.
    EXPECT_TRUE(view().tab.tools.objects.objects.empty());

    // The bottom-right corner dragged 61 points right: a quarter wider, and as much higher.
    drag(at(428, 100), at(489, 100));
    const geom::Rect grown = images().at(0).bounds;
    EXPECT_NEAR(grown.x1 - grown.x0, 305, 2);
    EXPECT_NEAR(grown.y1 - grown.y0, 180, 2);
    EXPECT_NEAR(grown.x0, 184, 1);  // the opposite corner stays
    EXPECT_NEAR(grown.y1, 244, 1);

    // Crop: the left edge's handle moved 100 points right, then Enter accepts.
    canvas::ImageCanvasState& state = view().tab.tools.images;
    const auto records = state.pages.at(0).records;
    canvas::choose_image_menu_entry(canvas::ImageMenuEntry::Crop, 0, 0, records, state.selection);
    ASSERT_EQ(selection().mode, canvas::ImageMode::Cropping);
    const double mid_y = (grown.y0 + grown.y1) / 2;
    drag(at(grown.x0, mid_y), at(grown.x0 + 100, mid_y));
    press(GLFW_KEY_ENTER);
    EXPECT_EQ(selection().mode, canvas::ImageMode::Selected);
    const edit::ImagePlacement cropped = images().at(0);
    ASSERT_TRUE(cropped.visible);
    EXPECT_NEAR(cropped.visible->x0, grown.x0 + 100, 2);
    EXPECT_NEAR(cropped.bounds.x0, grown.x0, 1);  // the picture itself stays put

    // The edited file is sound for other readers.
    const auto saved = app.engine.save_rewritten(app.tabs[0].document_id);
    ASSERT_TRUE(saved);
    const auto path = folionix::testing::unique_temp_path("image-overlay-edited.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>((*saved)->bytes().data()),
               static_cast<std::streamsize>((*saved)->size()));
    EXPECT_NE(folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos);
    EXPECT_EQ(folionix::testing::command_output("mutool draw -q -o /dev/null '" + path.string() +
                                                "' 1 >/dev/null 2>&1; echo $?"),
              "0\n");
    std::filesystem::remove(path);

    // Delete removes it.
    press(GLFW_KEY_DELETE);
    EXPECT_TRUE(images().empty());
    EXPECT_EQ(selection().mode, canvas::ImageMode::None);

    for (int step = 0; step < 3; ++step) editing::undo_redo(app, true);
    const auto restored = doc().current_bytes();
    ASSERT_TRUE(restored);
    EXPECT_EQ((*restored)->bytes().size(), (*original)->bytes().size());
    EXPECT_TRUE(std::ranges::equal((*restored)->bytes(), (*original)->bytes()));
}

TEST_F(ImageOverlayFrames, AClickBesideTheImageEndsItsSelectionAndADragInPlaceChangesNothing) {
    FOLIONIX_REQUIRE_CORPUS();
    open(kImagePage);
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    click(at(306, 172));
    ASSERT_EQ(selection().mode, canvas::ImageMode::Selected);
    const std::size_t revisions = doc().revision();
    // Pressed and released in place: no move is committed.
    drag(at(306, 172), at(306, 172));
    EXPECT_EQ(doc().revision(), revisions);
    click(at(50, 50));
    EXPECT_EQ(selection().mode, canvas::ImageMode::None);
}

TEST_F(ImageOverlayFrames, RedactImageMarksThePictureBeforeSayingSo) {
    FOLIONIX_REQUIRE_CORPUS();
    open(kImagePage);
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    click(at(306, 172));
    ASSERT_EQ(selection().mode, canvas::ImageMode::Selected);
    view().tab.tools.images.request = canvas::ImageRequest{canvas::ImageRequestKind::Redact, 0, 0};
    frame();
    // The mark is in the document by the time the message shows, over the picture's corners.
    const auto marks = annot::list_comments(*doc().document);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].subtype, "Redact");
    ASSERT_EQ(marks[0].quad_points.size(), 1u);
    const std::array<float, 8> corners{184, 244, 428, 244, 184, 100, 428, 100};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(marks[0].quad_points[0][i], corners[i], 1);
    EXPECT_EQ(app.status_text.value_or(""),
              "The image is marked for redaction. Apply it with Redact a PDF");
}

// The picture's rectangle is read from the document as it is now; its Create Link… entry opens
// the link dialog for a new link over it, and a picture the page no longer has opens nothing.
TEST_F(ImageOverlayFrames, CreateLinkOpensTheLinkDialogOverThePicture) {
    FOLIONIX_REQUIRE_CORPUS();
    open(kImagePage);
    const auto rect = canvas::image_rect(app, 0, 0);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->x0, 184, 1);
    EXPECT_NEAR(rect->y0, 100, 1);
    EXPECT_NEAR(rect->x1, 428, 1);
    EXPECT_NEAR(rect->y1, 244, 1);
    EXPECT_FALSE(canvas::image_rect(app, 0, 1));
    EXPECT_FALSE(canvas::image_rect(app, 100000, 0));
    canvas::link_image(app, 0, 1);
    EXPECT_FALSE(app.mark_dialogs.link);

    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    click(at(306, 172));
    ASSERT_EQ(selection().mode, canvas::ImageMode::Selected);
    view().tab.tools.images.request =
        canvas::ImageRequest{canvas::ImageRequestKind::CreateLink, 0, 0};
    frame();
    ASSERT_TRUE(app.mark_dialogs.link);
    EXPECT_FALSE(app.mark_dialogs.link->editing);
    const std::array<double, 4> over{rect->x0, rect->y0, rect->x1, rect->y1};
    EXPECT_EQ(app.mark_dialogs.link->rect, over);
    EXPECT_EQ(app.dialog.id, static_cast<std::uint8_t>(settings::Dialog::LinkProps));
}

// The picture's menu is carried out with the page's requests, before the tools' messages of
// the same frame, which have the last word on the status line.
TEST_F(ImageOverlayFrames, AToolsMessageOfTheSameFrameFollowsThePicturesMenu) {
    FOLIONIX_REQUIRE_CORPUS();
    open(kImagePage);
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    click(at(306, 172));
    ASSERT_EQ(selection().mode, canvas::ImageMode::Selected);
    view().tab.tools.images.request = canvas::ImageRequest{canvas::ImageRequestKind::Redact, 0, 0};
    view().tab.tools.comments.message = "A tool's message";
    frame();
    EXPECT_EQ(annot::list_comments(*doc().document).size(), 1u);
    EXPECT_EQ(app.status_text.value_or(""), "A tool's message");
}

// Cut lets go of the picture's selection whatever the copy gives: here no clipboard program can
// be started, so nothing is cut, the picture stays and the status says why.
TEST_F(ImageOverlayFrames, CutLetsGoOfTheSelectionEvenWhenTheCopyFails) {
    FOLIONIX_REQUIRE_CORPUS();
    open(kImagePage);
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    click(at(306, 172));
    ASSERT_EQ(selection().mode, canvas::ImageMode::Selected);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    view().tab.tools.images.request = canvas::ImageRequest{canvas::ImageRequestKind::Cut, 0, 0};
    frame();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(selection().mode, canvas::ImageMode::None);
    EXPECT_EQ(images().size(), 1u);
    EXPECT_EQ(app.status_text.value_or("").rfind("Couldn't copy the image: ", 0), 0u)
        << app.status_text.value_or("");
}

// Text comes first for this tool: a click on a word under a highlight's transparency group (a
// form XObject painted over the text) or on a scan's recognised text (over the page's picture)
// opens that paragraph and selects no picture or object.
struct TextUnderClick {
    const char* name;
    const char* file;
    double width, height;  // the page's
    double x, y;           // in the clicked word, PDF points
    const char* word;
    bool recognised;
};

class TextFirstFrames : public ImageOverlayFrames,
                        public ::testing::WithParamInterface<TextUnderClick> {};

TEST_P(TextFirstFrames, AClickOnTheWordOpensItsParagraph) {
    const TextUnderClick& c = GetParam();
    open_document(c.file, folionix::testing::read_file_bytes(c.file));
    page_width_ = c.width;
    page_height_ = c.height;
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    click(at(c.x, c.y));
    // The paragraph waits a frame or two for its page's faces.
    for (int i = 0; i < 4 && !view().text_edit; ++i)
        frame(at(c.x, c.y));
    ASSERT_TRUE(view().text_edit);
    ASSERT_TRUE(view().text_edit->source);
    EXPECT_NE(view().text_edit->text.find(c.word), std::string::npos) << view().text_edit->text;
    EXPECT_EQ(view().text_edit->source->block.invisible, c.recognised);
    EXPECT_EQ(selection().mode, canvas::ImageMode::None);
    EXPECT_TRUE(view().tab.tools.objects.objects.empty());
}

INSTANTIATE_TEST_SUITE_P(
    OverAndUnder, TextFirstFrames,
    ::testing::Values(
        TextUnderClick{"highlight", "tests/data/producers/caret/gs-highlight-group.pdf", 612, 792, 280, 676, "great storm",
                       false},
        TextUnderClick{"scan", "tests/data/producers/caret/tesseract-scan.pdf", 595.44, 842.4, 140, 611, "successors",
                       true}),
    [](const ::testing::TestParamInfo<TextUnderClick>& info) { return info.param.name; });

// A scan's recognised line opens as an edit will draw it: in Helvetica at the size that spans
// the scanned words (the layer's own is a row's height, 15 points for 11-point print), and in
// the band that size takes about its baseline, clear of the line above (baseline 620.2).
TEST_F(ImageOverlayFrames, ARecognisedLineOpensAsAnEditDrawsIt) {
    const char* file = "tests/data/producers/caret/tesseract-scan.pdf";
    open_document(file, folionix::testing::read_file_bytes(file));
    page_width_ = 595.44;
    page_height_ = 842.4;
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    click(at(140, 611));
    for (int i = 0; i < 4 && !view().text_edit; ++i) frame(at(140, 611));
    ASSERT_TRUE(view().text_edit);
    const canvas::EditState& editing = *view().text_edit;
    ASSERT_TRUE(editing.source);
    EXPECT_EQ(editing.source->block.font_name, "Helvetica");
    EXPECT_GT(editing.font_size, 8);
    EXPECT_LT(editing.font_size, 12);
    EXPECT_LT(editing.rect[3], 620.2);
    EXPECT_GT(editing.rect[1], 594.3);  // nor into the line below
    // Laid out in its own face, not at the squeezed places the layer gives its characters.
    EXPECT_TRUE(editing.source->lines.empty());
}

// A scan's full recognised lines end at one margin, close above one another: a click on a
// line's last letters opens that line, not the one below, and End then takes the caret past
// its last word.
TEST_F(ImageOverlayFrames, TheEndOfAFullRecognisedLineIsItsOwn) {
    const char* file = "tests/data/producers/caret/tesseract-scan.pdf";
    open_document(file, folionix::testing::read_file_bytes(file));
    page_width_ = 595.44;
    page_height_ = 842.4;
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0};
    const std::vector<edit::TextBlock> blocks = edit::page_text_blocks(*doc().document, 0).value();
    const std::vector<edit::TextRun> runs = edit::collect_text_runs(*doc().document, 0).value();
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_End] = GLFW_KEY_END;
    // The body's lines from "years, and his successors" to "when anew master" that reach the
    // margin, each clicked a point in from it in a letter's foot and in a descender.
    for (std::size_t b = 4; b <= 14; ++b) {
        if (blocks[b].bounds[2] < 388) continue;
        const double baseline = runs[blocks[b].runs.front()].origin[1];
        for (const double above_baseline : {1.5, -2.0}) {
            const ImVec2 where = at(blocks[b].bounds[2] - 1, baseline + above_baseline);
            click(where);
            for (int i = 0; i < 4 && !view().text_edit; ++i) frame(where);
            ASSERT_TRUE(view().text_edit) << blocks[b].text;
            EXPECT_EQ(view().text_edit->block, b) << blocks[b].text << " " << above_baseline;
            frame();
            io.KeysDown[GLFW_KEY_END] = true;
            frame();
            io.KeysDown[GLFW_KEY_END] = false;
            frame();
            const ImGuiInputTextState* field = ImGui::GetInputTextState(ImGui::GetActiveID());
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(static_cast<std::size_t>(field->Stb.cursor), view().text_edit->text.size())
                << view().text_edit->text;
            view().text_edit.reset();
            view().tab.tools.paragraphs.open.reset();
            frame();
        }
    }
}

}  // namespace
}  // namespace folionix::ui
