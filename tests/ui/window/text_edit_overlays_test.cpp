#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/utf8.hpp"
#include "edit/text/document_fonts.hpp"
#include "fonts/font_name.hpp"
#include "support/app_frame.hpp"
#include "support/document_frames.hpp"
#include "support/latin_paragraph_pdf.hpp"
#include "support/many_glyph_type1.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/paragraph_overlay_parts.hpp"
#include "ui/window/overlays/paragraph_seed.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/widgets/pill_icon_button.hpp"

namespace folionix::ui {
namespace {

// The push-button form in the page view; its paragraph "The quick brown fox ..." is set in a
// standard font, so the preview draws it in the interface's proportional face.
class TextEditOverlays : public folionix::testing::DocumentFrames {
protected:
    TextEditOverlays() : DocumentFrames(ImVec2(1200, 1000)) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_Backspace] = kBackspace;
    }

    static constexpr int kEscape = 256;
    static constexpr int kEnter = 257;
    static constexpr int kBackspace = 258;

    void frame() { folionix::testing::app_frame(app, time_); }
    void press_key(int key) {
        ImGui::GetIO().KeysDown[key] = true;
        frame();
        ImGui::GetIO().KeysDown[key] = false;
        frame();
    }
    // Ctrl+Enter, with Escape in the same frame when `escape`.
    void press_ctrl_enter(bool escape = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        io.KeysDown[kEnter] = true;
        io.KeysDown[kEscape] = escape;
        frame();
        io.KeysDown[kEnter] = io.KeysDown[kEscape] = false;
        io.KeyCtrl = false;
        frame();
    }
    void open_first_paragraph() {
        app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
        view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
        for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
        ASSERT_TRUE(view().text_edit);
        frame();
    }
    // Opens a paragraph of TeX's bitmap fonts, whose first line starts with `line`, and checks
    // its preview draws the page's glyphs.
    // `ids`: document ids to pass over, so the process's preview fonts read for another test's
    // document are not taken for this one.
    // `ligatures`: whether the font is read by TeX's encodings, so that a rewrite writes its
    // ligature glyphs for their letters.
    void expect_own_type3_glyphs(int ids, const char* path, std::uint64_t paragraph,
                                 std::string_view line, bool ligatures);
    // A paragraph of 20000 letters open in its editor; `ids` as above.
    void open_long_paragraph(int ids) {
        for (int i = 0; i < ids; ++i) app.engine.next_document_id();
        open_document("long-paragraph.pdf", folionix::testing::latin_paragraph_pdf(20000));
        app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
        view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
        for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
        ASSERT_TRUE(view().text_edit);
    }
    void open() {
        open_document("push-buttons.pdf",
                      folionix::testing::read_file_bytes("tests/data/forms/push-buttons.pdf"));
    }
};

TEST_F(TextEditOverlays, ParagraphPreviewDrawsWithThePreviewFonts) {
    open();
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    // The paragraph waits a frame for its page's faces unless they are baked already.
    frame();
    EXPECT_EQ(view().text_edit.has_value(), canvas::editor_fonts().loaded_for(doc(), 0));
    frame();
    ASSERT_TRUE(view().text_edit);
    ASSERT_TRUE(view().text_edit->source);
    EXPECT_FALSE(view().text_edit->source->anchors.empty());
    frame();
    EXPECT_TRUE(canvas::editor_fonts().ready());
    // The glyphs are drawn with the preview atlas's texture, not the interface's.
    bool preview_drawn = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer) {
            if (cmd.TextureId != ImGui::GetIO().Fonts->TexID && cmd.ElemCount > 0) preview_drawn = true;
        }
    }
    EXPECT_TRUE(preview_drawn);
    press_key(kEscape);
    EXPECT_FALSE(view().text_edit);
    EXPECT_TRUE(doc().undo.empty());
}

// In the paragraph's box a plain Enter breaks the line and Ctrl+Enter applies the typing;
// Escape pressed in the same frame as Ctrl+Enter abandons it instead.
TEST_F(TextEditOverlays, EnterBreaksTheParagraphsLineAndCtrlEnterAppliesIt) {
    open();
    open_first_paragraph();
    press_ctrl_enter(true);
    for (int i = 0; i < 20 && view().text_edit; ++i) frame();
    EXPECT_FALSE(view().text_edit) << "Escape with Ctrl+Enter left the paragraph open";
    EXPECT_TRUE(doc().undo.empty()) << "Escape with Ctrl+Enter applied the paragraph";

    open_first_paragraph();
    const std::string before = view().text_edit->text;
    press_key(kEnter);
    ASSERT_TRUE(view().text_edit) << "a plain Enter ended the typing";
    EXPECT_EQ(std::ranges::count(view().text_edit->text, '\n'),
              std::ranges::count(before, '\n') + 1)
        << view().text_edit->text;
    EXPECT_TRUE(doc().undo.empty());

    press_ctrl_enter();
    for (int i = 0; i < 20 && view().text_edit; ++i) frame();
    EXPECT_FALSE(view().text_edit) << "Ctrl+Enter left the paragraph open";
    ASSERT_FALSE(doc().undo.empty());
    EXPECT_EQ(doc().undo.back().label, "Edit text");
}

// A paragraph set in an embedded Type 1 font of 20,000 glyphs opens in that font's own face:
// the program is read and converted away from the frame, and the preview measures and draws
// the page's glyphs, not a stand-in's.
TEST_F(TextEditOverlays, AParagraphInAManyGlyphType1FontIsPreviewedInItsOwnFace) {
    // The preview fonts are the process's and document ids the session's: an id no earlier
    // test's session gave, so the fonts read for another test's page are not taken for these.
    for (int i = 0; i < 1000; ++i) app.engine.next_document_id();
    open_document("many-glyphs.pdf", folionix::testing::many_glyph_type1_pdf(20000, "Hello World"));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    for (int i = 0; i < 3 && !view().text_edit; ++i) frame();
    ASSERT_TRUE(view().text_edit);
    EXPECT_EQ(view().text_edit->initial, "Hello World");
    ASSERT_TRUE(view().text_edit->source);
    const canvas::EditorFonts& fonts = canvas::editor_fonts();
    ASSERT_TRUE(fonts.loaded_for(doc(), 0));
    const auto face = fonts.registered().find("res:F1");
    ASSERT_NE(face, fonts.registered().end());
    EXPECT_EQ(view().text_edit->source->runs.front().font_key, "res:F1");
    // The made font's glyph n is 400 + 30 (n mod 7) units wide: "H" is glyph 8, "e" glyph 31.
    edit_text::PreviewFormat format;
    format.family = edit_text::PreviewFamily::Registered;
    format.registered = face->second;
    format.size = 10;
    EXPECT_NEAR(fonts.advance(U'H', format), 4.3f, 0.01f);
    EXPECT_NEAR(fonts.measure("He", format), 4.3f + 4.9f, 0.02f);
    frame();
    bool preview_drawn = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer) {
            if (cmd.TextureId != ImGui::GetIO().Fonts->TexID && cmd.ElemCount > 0) preview_drawn = true;
        }
    }
    EXPECT_TRUE(preview_drawn);
}

// The glyphs drawn with the preview atlas in the last frame.
std::size_t preview_glyphs_drawn() {
    std::size_t indices = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            if (cmd.TextureId != ImGui::GetIO().Fonts->TexID) indices += cmd.ElemCount;
    }
    return indices / 6;
}

// A paragraph far taller than the view draws the rows in the view only, before and after a
// character is typed into it.
TEST_F(TextEditOverlays, ALongParagraphDrawsOnlyTheRowsInTheView) {
    ASSERT_NO_FATAL_FAILURE(open_long_paragraph(3000));
    const std::string& text = view().text_edit->text;
    ASSERT_GT(std::ranges::count(text, '\n'), 150);
    frame();
    const std::size_t drawn = preview_glyphs_drawn();
    EXPECT_GT(drawn, 200u);
    EXPECT_LT(drawn, text.size() / 3);
    // The caret is at the paragraph's end, out of the view: the rows drawn are about the same
    // (the commit's lines may break a row of the view's edge otherwise).
    ImGui::GetIO().AddInputCharacter(U'Q');
    frame();
    frame();
    EXPECT_EQ(view().text_edit->text.back(), 'Q');
    EXPECT_NEAR(static_cast<double>(preview_glyphs_drawn()), static_cast<double>(drawn), 100);
}

// A long paragraph opens on the page's own lines, which keep no record of how rows are placed:
// they are placed beside the frame meanwhile, and the first keystroke starts from them instead
// of placing every row anew; what is drawn then is the text as typed.
TEST_F(TextEditOverlays, ALongParagraphsFirstKeystrokeStartsFromRowsPlacedBesideTheFrame) {
    ASSERT_NO_FATAL_FAILURE(open_long_paragraph(3100));
    frame();
    ASSERT_TRUE(view().text_edit->seeding);
    // The hand goes from the mouse to the keys.
    for (int i = 0; i < 40; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::size_t drawn = preview_glyphs_drawn();
    ImGui::GetIO().AddInputCharacter(U'Q');
    frame();
    const canvas::EditState& editing = *view().text_edit;
    ASSERT_TRUE(editing.seed_room);
    // Placed as the typed text is: wrapped to the box, where the page's own lines are not.
    EXPECT_EQ(editing.seed_room->placed.memo.text, editing.initial);
    EXPECT_EQ(editing.seed_room->placed.memo.wrap_width, editing.laid->memo.wrap_width);
    EXPECT_EQ(editing.text.back(), 'Q');
    EXPECT_NEAR(static_cast<double>(preview_glyphs_drawn()), static_cast<double>(drawn), 100);
}

// Once the plan and the commit's lines come in for a long paragraph, its rows are placed on them
// beside the frame, the rows as typed drawn meanwhile; taken in, they are the rows the frame
// would have placed itself, and the next keystroke starts from the seed placed with them.
TEST_F(TextEditOverlays, ALongParagraphsRowsOnTheWorkOnCopiesArePlacedBesideTheFrame) {
    ASSERT_NO_FATAL_FAILURE(open_long_paragraph(3300));
    frame();
    ImGui::GetIO().AddInputCharacter(U'Q');
    frame();
    canvas::EditState& editing = *view().text_edit;
    const std::string joined = canvas::joined_typing(editing);
    for (int i = 0; i < 20 && !(editing.planned_for == joined && editing.committed_for == joined); ++i)
        frame();
    ASSERT_EQ(editing.committed_for, joined);
    ASSERT_TRUE(editing.committed);
    EXPECT_TRUE(editing.arriving);
    EXPECT_NE(editing.laid->from.committed_for, joined) << "the frame placed the rows itself";
    const auto follows_work = [&] {
        return editing.laid->from.committed_for == joined && editing.laid->from.planned_for == joined;
    };
    for (int i = 0; i < 400 && !follows_work(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(follows_work());
    EXPECT_FALSE(editing.arriving);
    const std::shared_ptr<const canvas::LaidParagraph> beside = editing.laid;
    // The rows as typing places them, for the next keystroke: placed with them, ready at once.
    const std::shared_ptr<canvas::LaidSeed> seed = canvas::take_seed(editing);
    ASSERT_TRUE(seed);
    EXPECT_TRUE(seed->placed.memo.reusable);
    EXPECT_EQ(seed->placed.memo.text, beside->job.text);
    // The same paragraph laid out on the frame.
    editing.laid = nullptr;
    const std::shared_ptr<const canvas::LaidParagraph> on_frame =
        canvas::lay_out(editing, beside->from.scale, beside->from.box_width);
    ASSERT_EQ(beside->layout.rows.size(), on_frame->layout.rows.size());
    ASSERT_EQ(beside->layout.glyphs.size(), on_frame->layout.glyphs.size());
    for (std::size_t g = 0; g < beside->layout.glyphs.size(); ++g) {
        ASSERT_EQ(beside->layout.glyphs[g].byte, on_frame->layout.glyphs[g].byte) << g;
        ASSERT_FLOAT_EQ(beside->layout.glyphs[g].x, on_frame->layout.glyphs[g].x) << g;
    }
    for (std::size_t r = 0; r < beside->layout.rows.size(); ++r)
        ASSERT_FLOAT_EQ(beside->layout.rows[r].baseline, on_frame->layout.rows[r].baseline) << r;
}

// The text field converts and copies its whole text at every change and grows its buffers by half
// once typing fills them: a long paragraph's field takes room for typing when it gets the
// keyboard, so that no keystroke copies the text into memory taken anew. Typing goes on after the
// paragraph's last word, where the caret was put without the field's callback.
TEST_F(TextEditOverlays, ALongParagraphsFieldTypesIntoTheRoomItTookWhenItOpened) {
    ASSERT_NO_FATAL_FAILURE(open_long_paragraph(3200));
    frame();
    frame();
    const ImGuiInputTextState* field = ImGui::GetInputTextState(ImGui::GetActiveID());
    ASSERT_NE(field, nullptr);
    const ImWchar* wide = field->TextW.Data;
    const char* utf8 = field->TextA.Data;
    const std::string initial = view().text_edit->text;
    for (int i = 0; i < 100; ++i) {
        ImGui::GetIO().AddInputCharacter(U'q');
        frame();
    }
    EXPECT_EQ(view().text_edit->text, initial + std::string(100, 'q'));
    EXPECT_EQ(field->TextW.Data, wide);
    EXPECT_EQ(field->TextA.Data, utf8);
}

// A Chinese paragraph set in a Type 1 subset of a serif CJK face: an ideograph the subset lacks,
// typed into it, is drawn in the installed serif face a commit embeds it from, not in the
// interface's sans, once the faces are baked again beside the frame; the stand-in holds the
// glyphs the paragraph lacks, not the whole face's first thousands.
TEST_F(TextEditOverlays, AnIdeographTheSubsetLacksIsPreviewedInTheSerifFaceACommitTakes) {
    for (int i = 0; i < 2000; ++i) app.engine.next_document_id();
    open_document("libreoffice-chinese.pdf", folionix::testing::read_file_bytes(
                                                 "tests/data/paragraphs/libreoffice-chinese.pdf"));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
    ASSERT_TRUE(view().text_edit);
    ASSERT_TRUE(view().text_edit->initial.starts_with("村子坐落"));
    frame();
    frame();
    const canvas::EditorFonts& fonts = canvas::editor_fonts();
    // Kept by value: a new bake replaces the registered families.
    const auto family = fonts.registered().find(view().text_edit->source->runs.front().font_key);
    ASSERT_NE(family, fonts.registered().end());
    const std::string page_face = family->second;
    edit_text::PreviewFormat format;
    format.family = edit_text::PreviewFamily::Registered;
    format.registered = page_face;
    format.size = 12;
    // Neither character is in the page's subset; the second comes a frame after the first.
    for (const char32_t typed : {U'龍', U'鳳'}) {
        ImGui::GetIO().AddInputCharacter(typed);
        frame();
        frame();
        std::string utf8;
        base::append_utf8(utf8, typed);
        ASSERT_NE(view().text_edit->text.find(utf8), std::string::npos);
        const std::string face = fonts.face_of(typed, format);
        EXPECT_TRUE(face.starts_with("Noto Serif CJK")) << face;
        // The paragraph's own characters stay in the page's face.
        EXPECT_EQ(fonts.face_of(U'村', format), page_face);
        std::size_t stand_in_glyphs = 0;
        for (const canvas::EditorFonts::BakedFace& baked : fonts.baked_faces())
            if (baked.name == face) stand_in_glyphs += baked.glyphs;
        EXPECT_GT(stand_in_glyphs, 0u);
        EXPECT_LT(stand_in_glyphs, 10u);
    }
}

// A bold word whose page subset keeps the "fl" ligature glyph and no "f" or "l" (CMBX10 through
// dvips and Ghostscript): the preview draws its "fl" with the page face's own ligature, as the
// commit writes it, not its letters from a stand-in face.
TEST_F(TextEditOverlays, ALigatureTheSubsetKeepsIsPreviewedInThePageFace) {
    for (int i = 0; i < 4000; ++i) app.engine.next_document_id();
    const char* path = "tests/data/paragraphs/ghostscript-latex-bold-ligature.pdf";
    open_document("ghostscript-latex-bold-ligature.pdf", folionix::testing::read_file_bytes(path));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 1};
    for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
    ASSERT_TRUE(view().text_edit);
    ASSERT_TRUE(view().text_edit->initial.starts_with("The harbour kitchens"));
    frame();
    frame();
    const canvas::EditorFonts& fonts = canvas::editor_fonts();
    const auto& runs = view().text_edit->source->runs;
    const auto bold = std::ranges::find_if(
        runs, [](const edit_text::PreviewRun& r) { return r.text.find("flavor") != std::string::npos; });
    ASSERT_NE(bold, runs.end());
    const auto family = fonts.registered().find(bold->font_key);
    ASSERT_NE(family, fonts.registered().end());
    edit_text::PreviewFormat format;
    format.family = edit_text::PreviewFamily::Registered;
    format.registered = family->second;
    format.size = 12;
    const auto ligature = fonts.ligature(U"flavor", format);
    ASSERT_TRUE(ligature);
    EXPECT_EQ(ligature->code, U'\uFB02');
    EXPECT_EQ(ligature->letters, 2u);
    EXPECT_EQ(fonts.face_of(ligature->code, format), family->second);
    EXPECT_NE(fonts.face_of(U'f', format), family->second);
    // Letters the face draws alone are drawn so.
    EXPECT_FALSE(fonts.ligature(U"avor", format));
}

// The screen boxes of the quads of one colour in the last frame's draw lists, each with the list
// it is in and where in that list its vertices start.
struct DrawnQuad {
    int list = 0;
    int first_vertex = 0;
    ImVec2 min, max;
};
std::vector<DrawnQuad> quads_of_colour(ImU32 colour) {
    std::vector<DrawnQuad> out;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& vertices = data->CmdLists[l]->VtxBuffer;
        for (int v = 0; v + 3 < vertices.Size; ++v) {
            if (vertices[v].col != colour || vertices[v + 1].col != colour ||
                vertices[v + 2].col != colour || vertices[v + 3].col != colour)
                continue;
            DrawnQuad quad{l, v, vertices[v].pos, vertices[v].pos};
            for (int k = 1; k < 4; ++k) {
                quad.min = ImVec2(std::min(quad.min.x, vertices[v + k].pos.x), std::min(quad.min.y, vertices[v + k].pos.y));
                quad.max = ImVec2(std::max(quad.max.x, vertices[v + k].pos.x), std::max(quad.max.y, vertices[v + k].pos.y));
            }
            out.push_back(quad);
            v += 3;
        }
    }
    return out;
}

// The first vertex of the preview's glyphs in a draw list, or none: the first run of many quads
// in a texture other than the interface's (a picture under the text is one quad).
std::optional<int> first_preview_glyph(int list) {
    const ImDrawList& drawn = *ImGui::GetDrawData()->CmdLists[list];
    for (const ImDrawCmd& cmd : drawn.CmdBuffer) {
        if (cmd.TextureId != ImGui::GetIO().Fonts->TexID && cmd.TextureId != ImTextureID{} &&
            cmd.ElemCount > 6)
            return static_cast<int>(drawn.IdxBuffer[static_cast<int>(cmd.IdxOffset)]) +
                   static_cast<int>(cmd.VtxOffset);
    }
    return std::nullopt;
}

// Ghostscript's \colorbox behind the bold "flavor", a yellow stencil mask: once a deletion
// earlier in the paragraph brings the word up a line, the open paragraph shows the band where
// the commit puts it, under the word's glyphs, and the page's band at its old place is covered.
TEST_F(TextEditOverlays, ABandBehindAMovedWordIsPreviewedAtTheWordsNewPlace) {
    for (int i = 0; i < 4400; ++i) app.engine.next_document_id();
    const char* path = "tests/data/paragraphs/ghostscript-latex-bold-ligature.pdf";
    open_document("ghostscript-latex-bold-ligature.pdf", folionix::testing::read_file_bytes(path));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 1};
    for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
    ASSERT_TRUE(view().text_edit);
    canvas::EditState& editing = *view().text_edit;
    ASSERT_TRUE(editing.initial.starts_with("The harbour kitchens"));
    frame();
    const ImU32 yellow = IM_COL32(255, 255, 0, 255);
    // Unedited, the page's own picture paints the band: the overlay draws none.
    EXPECT_TRUE(quads_of_colour(yellow).empty());

    // Backspace over "who made it ", the caret after it.
    const std::string_view words = "who made\nit ";
    const std::size_t deleted = editing.text.find(words);
    ASSERT_NE(deleted, std::string::npos);
    editing.focus = editing.caret_to_end = true;
    editing.caret_at = static_cast<int>(deleted + words.size());
    frame();
    for (std::size_t i = 0; i < words.size(); ++i) press_key(kBackspace);
    ASSERT_EQ(editing.text.find("who made"), std::string::npos) << editing.text;
    for (int i = 0; i < 200 && !(editing.committed && editing.committing_for.empty() &&
                                  !editing.committed_for.empty());
         ++i) {
        if (editing.committing.valid()) editing.committing.wait();
        frame();
    }
    ASSERT_TRUE(editing.committed);
    frame();
    frame();
    ASSERT_EQ(editing.committed->bands.gone.size(), 1u);
    ASSERT_EQ(editing.committed->bands.placed.size(), 1u);

    const std::vector<DrawnQuad> bands = quads_of_colour(yellow);
    ASSERT_EQ(bands.size(), 1u);
    const DrawnQuad& band = bands.front();
    const float height = band.max.y - band.min.y;
    EXPECT_GT(height, 5.0f);
    // Under the preview's glyphs.
    const std::optional<int> glyphs = first_preview_glyph(band.list);
    ASSERT_TRUE(glyphs);
    EXPECT_LT(band.first_vertex, *glyphs);
    // The old place is covered in the paper's white, a line below the band's new one.
    const auto covers = quads_of_colour(IM_COL32(255, 255, 255, 255));
    const bool old_place_covered = std::ranges::any_of(covers, [&](const DrawnQuad& cover) {
        return cover.list == band.list && std::abs((cover.max.y - cover.min.y) - height) < 4.0f &&
               cover.min.y > band.min.y + height / 2 && cover.first_vertex < band.first_vertex;
    });
    EXPECT_TRUE(old_place_covered);
}

// The preview's glyph quads in the last frame: how far left they reach, and how many stand
// partly outside the clip they are drawn in.
struct PreviewInk {
    float left = 1e9f;
    int clipped = 0;
};
PreviewInk preview_ink() {
    PreviewInk ink;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& drawn = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : drawn.CmdBuffer) {
            if (cmd.TextureId == ImGui::GetIO().Fonts->TexID || cmd.TextureId == ImTextureID{})
                continue;
            for (unsigned i = 0; i + 6 <= cmd.ElemCount; i += 6) {
                float x0 = 1e9f;
                float x1 = -1e9f;
                for (unsigned k = 0; k < 6; ++k) {
                    const unsigned index = drawn.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)];
                    const float x = drawn.VtxBuffer[static_cast<int>(cmd.VtxOffset + index)].pos.x;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
                if (x1 - x0 > 100) continue;  // the page drawn without the paragraph
                ink.left = std::min(ink.left, x0);
                ink.clipped += x0 < cmd.ClipRect.x - 0.5f || x1 > cmd.ClipRect.z + 0.5f ? 1 : 0;
            }
        }
    }
    return ink;
}

// The users' pdfeTeX paper: "Trace" retyped "Quokka" widens the centred bold title's first line,
// which grows about its middle past the paragraph's old left edge, as the commit sets it. Its
// first letter is drawn there whole, not cut at the old box's edge.
TEST_F(TextEditOverlays, ACentredTitleGrownPastItsBoxIsDrawnWhole) {
    for (int i = 0; i < 5400; ++i) app.engine.next_document_id();
    const char* path = "../shared/corpus/from-users/tracemonkey.pdf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared corpus";
    open_document("tracemonkey.pdf", folionix::testing::read_file_bytes(path));
    // The whole title in the view, whose edges would clip it otherwise.
    view().tab.fit_mode = FitMode::Manual;
    view().tab.zoom = 1.0f;
    frame();
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
    ASSERT_TRUE(view().text_edit);
    canvas::EditState& editing = *view().text_edit;
    ASSERT_TRUE(editing.text.starts_with("Trace-based")) << editing.text;
    frame();
    const PreviewInk opened = preview_ink();
    ASSERT_LT(opened.left, 1e9f);
    EXPECT_EQ(opened.clipped, 0);

    editing.focus = editing.caret_to_end = true;
    editing.caret_at = 5;
    frame();
    for (int i = 0; i < 5; ++i) press_key(kBackspace);
    for (const char c : std::string_view("Quokka")) ImGui::GetIO().AddInputCharacter(c);
    // The box takes its size from the layout a frame before; a few frames settle it.
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_TRUE(editing.text.starts_with("Quokka-based")) << editing.text;
    const PreviewInk typed = preview_ink();
    EXPECT_LT(typed.left, opened.left - 5);
    EXPECT_EQ(typed.clipped, 0);
}

// Paragraphs whose words the page shows in glyphs other than those their text maps to.
class KeptGlyphsPreview : public TextEditOverlays {
protected:
    // Opens the first page's paragraph starting with `start` in the producers' file `name`,
    // after `ids` document numbers (the preview's faces are the process's, baked for a document
    // by its id), and waits for its words' codes, read away from the frame.
    const canvas::EditState* open_paragraph(const char* name, int ids, std::string_view start) {
        for (int i = 0; i < ids; ++i) app.engine.next_document_id();
        open_document(name, folionix::testing::read_file_bytes(std::string("tests/data/paragraphs/") + name));
        app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
        const auto opened = [&] {
            return view().text_edit && view().text_edit->initial.starts_with(start);
        };
        for (std::uint64_t block = 0; block < 6 && !opened(); ++block) {
            view().text_edit.reset();
            view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, block};
            for (int i = 0; i < 6 && !view().text_edit; ++i) frame();
        }
        if (!opened()) return nullptr;
        for (int i = 0; i < 3; ++i) {
            if (view().text_edit->kept_reading.valid()) view().text_edit->kept_reading.wait();
            frame();
        }
        return &*view().text_edit;
    }

    // The codes of the first run holding `word`, its preview format, and its font's kept words.
    struct KeptWord {
        const std::vector<edit::KeptCode>* codes = nullptr;
        edit_text::PreviewFormat format;
    };
    KeptWord kept_word(const canvas::EditState& editing, std::string_view word) {
        const auto& runs = editing.source->runs;
        const auto run = std::ranges::find_if(
            runs, [&](const edit_text::PreviewRun& r) { return r.text.find(word) != std::string::npos; });
        if (run == runs.end() || !run->font_key.starts_with("res:")) return {};
        const auto words = editing.kept_codes.find(run->font_key.substr(4));
        if (words == editing.kept_codes.end()) return {};
        const auto found = words->second.find(word);
        KeptWord out;
        if (found != words->second.end()) out.codes = &found->second;
        out.format.family = edit_text::PreviewFamily::Registered;
        out.format.registered = canvas::editor_fonts().registered().at(run->font_key);
        out.format.size = static_cast<float>(run->font_size);
        return out;
    }
};

// A word in small caps in Noto Serif (through Chromium, and LuaLaTeX), whose ToUnicode reads the
// small-cap glyphs as the lower-case letters the same subset holds: the open paragraph draws the
// word with those glyphs, each by a private character of the page face, as the commit writes
// it, not with the lower-case letters the face's character map gives for its text.
class SmallCapsPreview : public KeptGlyphsPreview,
                         public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(SmallCapsPreview, AWordInSmallCapsIsPreviewedInTheSubsetsOwnGlyphs) {
    const auto [name, ids] = GetParam();
    const canvas::EditState* editing = open_paragraph(name, ids, "The printing office");
    ASSERT_TRUE(editing);
    const KeptWord word = kept_word(*editing, "Caslon");
    ASSERT_TRUE(word.codes);
    const std::vector<edit::KeptCode>& codes = *word.codes;
    ASSERT_EQ(codes.size(), 6u);
    const canvas::EditorFonts& fonts = canvas::editor_fonts();
    // The capital is the face's own "C"; each small cap is drawn by a character of its own, in
    // the page face, wider than the lower-case letter.
    EXPECT_FALSE(fonts.own_glyph(codes[0].code, word.format));
    float small_caps = fonts.advance(U'C', word.format);
    float lower_case = small_caps;
    for (std::size_t n = 1; n < codes.size(); ++n) {
        const auto own = fonts.own_glyph(codes[n].code, word.format);
        ASSERT_TRUE(own) << "letter " << n;
        EXPECT_EQ(fonts.face_of(*own, word.format), word.format.registered);
        small_caps += fonts.advance(*own, word.format);
        lower_case += fonts.advance(static_cast<char32_t>("Caslon"[n]), word.format);
    }
    EXPECT_GT(small_caps, lower_case * 1.05f) << small_caps << " against " << lower_case;
}

INSTANTIATE_TEST_SUITE_P(Producers, SmallCapsPreview,
                         ::testing::Values(std::pair{"chromium-small-caps.pdf", 4100},
                                           std::pair{"lualatex-small-caps.pdf", 4200}));

// A ligature MuPDF's CID font maps to its presentation form ("\uFB01"), in a word the paragraph's
// text spells with its letters: the open paragraph draws the word's one glyph for both letters,
// as the commit keeps it, not the face's "f" and "i".
TEST_F(KeptGlyphsPreview, AnUntouchedLigatureIsPreviewedInItsOwnGlyph) {
    const canvas::EditState* editing = open_paragraph("mupdf-quay.pdf", 4300, "The quay below");
    ASSERT_TRUE(editing);
    const KeptWord word = kept_word(*editing, "first");
    ASSERT_TRUE(word.codes);
    ASSERT_FALSE(word.codes->empty());
    const edit::KeptCode& ligature = word.codes->front();
    EXPECT_EQ(ligature.ligature, U'\uFB01');
    EXPECT_EQ(ligature.characters, 2u);
    EXPECT_EQ(canvas::editor_fonts().face_of(ligature.ligature, word.format), word.format.registered);
}

// pdfLaTeX's lmodern paragraph, its LM Roman 10 subset without a "T": a typed "T" is previewed
// in the installed face the commit sets it in (asked for by the font's own family, Latin Modern
// where it is installed, then its kind: a serif), not in a sans face until the commit.
TEST_F(TextEditOverlays, ALetterTheSubsetLacksIsPreviewedInTheFaceTheCommitSetsItIn) {
    for (int i = 0; i < 5000; ++i) app.engine.next_document_id();
    const char* path = "tests/data/paragraphs/tex-lmodern.pdf";
    open_document("tex-lmodern.pdf", folionix::testing::read_file_bytes(path));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
    ASSERT_TRUE(view().text_edit);
    ASSERT_TRUE(view().text_edit->initial.starts_with("Every harbour"));
    ImGui::GetIO().AddInputCharacter(U'T');
    frame();
    frame();
    ASSERT_NE(view().text_edit->text.find('T'), std::string::npos);
    const canvas::EditorFonts& fonts = canvas::editor_fonts();
    // Kept by value: a new bake replaces the registered families.
    const auto family = fonts.registered().find(view().text_edit->source->runs.front().font_key);
    ASSERT_NE(family, fonts.registered().end());
    const std::string page_face = family->second;
    edit_text::PreviewFormat format;
    format.family = edit_text::PreviewFamily::Registered;
    format.registered = page_face;
    format.size = 10;
    // The faces of the typed letter are baked beside the frames.
    for (int i = 0; i < 4; ++i) frame();
    const std::string face = fonts.face_of(U'T', format);
    EXPECT_NE(face, "proportional");
    EXPECT_EQ(fonts.face_of(U'E', format), page_face);
    // The commit sets the "T" in a font of that face, the page's own font keeping the rest.
    const auto before = edit::page_font_programs(doc().document->fork().document, 0);
    ASSERT_TRUE(before);
    press_ctrl_enter();
    for (int i = 0; i < 20 && view().text_edit; ++i) frame();
    ASSERT_FALSE(view().text_edit);
    ASSERT_FALSE(doc().undo.empty());
    const auto after = edit::page_font_programs(doc().document->fork().document, 0);
    ASSERT_TRUE(after);
    // Font names come without their subset prefixes: the added font is the one more of its name.
    std::vector<std::string> added;
    for (const edit::DocumentFont& font : *after) {
        const auto named = [&](const edit::DocumentFont& other) { return other.name == font.name; };
        const auto had = std::ranges::count_if(*before, named);
        const auto seen = std::ranges::count(added, folionix::fonts::font_name_key(font.name));
        if (std::ranges::count_if(*after, named) - had > seen)
            added.push_back(folionix::fonts::font_name_key(font.name));
    }
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(added.front().starts_with(folionix::fonts::font_name_key(face))) << added.front() << " / " << face;
}

// TeX's bitmap fonts are Type 3 fonts, their glyphs images drawn by procedures (dvips's upside
// down in a matrix whose y runs down, pdfTeX's named by their codes): the open paragraph draws
// its letters and ligatures with those glyphs, measured by the font's widths, as the commit
// writes their codes again; a letter the font has no glyph for comes from the face the commit
// sets it in, not from the interface's face.
void TextEditOverlays::expect_own_type3_glyphs(int ids, const char* path, std::uint64_t paragraph,
                                               std::string_view line, bool ligatures) {
    for (int i = 0; i < ids; ++i) app.engine.next_document_id();
    open_document(std::filesystem::path(path).filename().string(),
                    folionix::testing::read_file_bytes(path));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, paragraph};
    for (int i = 0; i < 4 && !view().text_edit; ++i) frame();
    ASSERT_TRUE(view().text_edit);
    frame();
    const canvas::EditorFonts& fonts = canvas::editor_fonts();
    const auto& runs = view().text_edit->source->runs;
    const auto body = std::ranges::find_if(
        runs, [&](const edit_text::PreviewRun& r) { return r.text.starts_with(line); });
    ASSERT_NE(body, runs.end());
    const edit_text::PreviewRun& run = *body;
    const auto family = fonts.registered().find(run.font_key);
    ASSERT_NE(family, fonts.registered().end()) << run.font_key;
    const std::string page_face = family->second;
    edit_text::PreviewFormat format;
    format.family = edit_text::PreviewFamily::Registered;
    format.registered = page_face;
    format.size = static_cast<float>(run.font_size);
    // The ligature glyph stands as its presentation form, as for a page's own program.
    for (const char32_t ch : {U'T', U'h', U'e', U'\uFB02'})
        EXPECT_EQ(fonts.face_of(ch, format), page_face);
    // The letters take the widths the page gives them: the justified line's glyphs fill it but
    // for the stretch or shrink of its word gaps.
    const double measured = fonts.measure(run.text, format), width = run.x1 - run.x0;
    EXPECT_NEAR(measured, width, 0.05 * width) << run.text;
    EXPECT_GT(preview_glyphs_drawn(), 100u);
    // TeX's ligatures are drawn with their glyphs though the font has the letters too, where a
    // rewrite writes them so.
    const auto ligature = fonts.ligature(U"ffi", format);
    EXPECT_EQ(ligature.has_value(), ligatures);
    if (ligature) {
        EXPECT_EQ(ligature->code, U'\uFB03');
    }

    // No "Q" on the page: typed, it is drawn in the face the commit takes for i
    ImGui::GetIO().AddInputCharacter(U'Q');
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_NE(view().text_edit->text.find('Q'), std::string::npos);
    const std::string stand_in = fonts.face_of(U'Q', format);
    EXPECT_NE(stand_in, "proportional");
    EXPECT_NE(stand_in, page_face);
}

TEST_F(TextEditOverlays, ADvipsBitmapParagraphIsPreviewedInItsOwnGlyphs) {
    expect_own_type3_glyphs(6000, "tests/data/paragraphs/tex-dvips-bitmap.pdf", 1, "The harbour at",
                            false);
}

TEST_F(TextEditOverlays, APdfTeXBitmapParagraphIsPreviewedInItsOwnGlyphs) {
    expect_own_type3_glyphs(7000, "tests/data/paragraphs/tex-pk-ligatures.pdf", 0, "The first ferry",
                            true);
}

// The preview's faces are rasterised at the size the text takes on the screen, so a zoom
// changes their bake size, but never where the preview breaks its lines.
TEST_F(TextEditOverlays, PreviewFacesBakeAtTheScreenSizeAndMeasureTheSameAtEvery) {
    for (const float em : {4.0f, 10.0f, 10.7f, 13.3f, 27.0f, 61.5f, 96.0f, 300.0f}) {
        const float bake = canvas::preview_bake_em(em);
        EXPECT_NEAR(bake, std::clamp(em, 10.0f, 96.0f), 0.015f * bake) << em;
    }
    // Small zoom steps stay on one bake size; an octave takes 24 steps.
    EXPECT_EQ(canvas::preview_bake_em(20.0f), canvas::preview_bake_em(20.1f));
    std::set<float> octave;
    for (float em = 20; em < 40; em += 0.05f) octave.insert(canvas::preview_bake_em(em));
    EXPECT_EQ(octave.size(), 25u);  // 24 steps, both ends

    open();
    canvas::EditorFonts& fonts = canvas::editor_fonts();
    const std::string_view line = "interpreter's data layout and compiles only the hottest";
    edit_text::PreviewFormat format;
    format.size = 10.5f;
    std::vector<float> widths;
    for (const float em : {10.5f, 21.0f, 40.0f, 90.0f}) {
        // A new size is baked once it is asked for twice running (a zoom at rest).
        fonts.load(doc(), 0, em);
        fonts.load(doc(), 0, em);
        ASSERT_TRUE(fonts.ready());
        widths.push_back(fonts.measure(line, format));
    }
    for (const float width : widths) EXPECT_NEAR(width, widths.front(), 0.001f * width);
}

// A groff paragraph with a raised footnote mark after "station.": opened in the window, each of
// its lines stands on its words' baseline as the page draws them, the mark above it.
TEST_F(TextEditOverlays, AFootnoteMarkStaysRaisedAndItsLineOnItsWords) {
    const char* path = "tests/data/producers/caret/groff-ms-footnotes.pdf";
    open_document("groff-ms-footnotes.pdf", folionix::testing::read_file_bytes(path));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    std::optional<std::uint64_t> block;
    for (std::uint64_t b = 0; b < 64 && !block; ++b) {
        view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, b};
        frame();
        frame();
        if (view().text_edit && view().text_edit->initial.starts_with("The harbour master"))
            block = b;
        else
            press_key(kEscape);
    }
    ASSERT_TRUE(block);
    frame();
    const auto& source = *view().text_edit->source;
    std::size_t raised = 0;
    for (const edit::LaidLine& line : source.lines) {
        // The largest run on the line is its words'.
        const edit::TextRun* words = nullptr;
        for (const edit::TextRun& run : source.page_runs) {
            if (std::abs(run.origin[1] - line.baseline) > 6 || run.bounds[2] < line.start) continue;
            if (words == nullptr || run.font_size > words->font_size) words = &run;
        }
        ASSERT_NE(words, nullptr);
        EXPECT_NEAR(line.baseline, words->origin[1], 0.5);
        for (const edit::LaidChar& c : line.chars) raised += c.rise > 2 ? 1 : 0;
    }
    EXPECT_GT(raised, 0u);
    press_key(kEscape);
}

TEST_F(TextEditOverlays, GatedPillIconButtonClicksOnlyWhenEnabled) {
    for (const bool enabled : {true, false}) {
        bool clicked = false;
        const auto draw = [&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::Begin("pill-icon-host");
            clicked = widgets::gated_pill_icon_button(enabled, "files", "Combine", true);
            ImGui::End();
        };
        ImGui::NewFrame();
        widgets::registry().begin_frame({});
        draw();
        ImGui::Render();
        const WidgetTree tree = widgets::registry().end_frame();
        std::uint64_t id = 0;
        for (const auto& [node_id, node] : tree.nodes)
            if (node.label == "Combine") id = node_id;
        ASSERT_NE(id, 0u);
        ImGui::NewFrame();
        widgets::registry().begin_frame({{WidgetAction::Click, id}});
        draw();
        ImGui::Render();
        widgets::registry().end_frame();
        EXPECT_EQ(clicked, enabled);
    }
}

}  // namespace
}  // namespace folionix::ui
