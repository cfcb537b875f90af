// The Print dialog in headless frames: the printer's own settings as the driver groups them and
// the job they go with, and the page range field.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <set>
#include <thread>

#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/document_fixtures.hpp"
#include "support/interface_font_atlas.hpp"
#include "support/private_cups.hpp"
#include "ui/print/prepare_print_job.hpp"
#include "ui/print/print_job.hpp"
#include "ui/canvas/render_cache.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

using tolvo_print::DriverSetting;

class PrintDialogFrames : public folionix::testing::DialogFrames {
  protected:
    void open_document(int pages) {
        engine::testing::FixtureSpec spec;
        spec.pages = pages;
        ASSERT_TRUE(app_.finish_open("printed.pdf", engine::testing::build_fixture(spec), false));
    }

    // Opens the dialog as the print command does, on the printer given, and waits for its
    // driver settings.
    void open_print_dialog(const std::string& printer) {
        printing::prepare_print_dialog(app_.printing, app_.current_tab(), settings::Units::Inches,
                                       {});
        app_.printing.printers = {{printer, true}};
        app_.printing.dialog.printer = printer;
        app_.printing.printers_loading = false;
        app_.printing.printer_list_rx.reset();
        if (app_.printing.driver_reader) wait_for_driver_settings();
        app_.dialog.open(Dialog::Print);
    }

    void wait_for_driver_settings() {
        for (int i = 0; i < 400; ++i) {
            printing::follow_driver_settings(app_.printing, {});
            if (!app_.printing.driver_settings_rx &&
                app_.printing.driver_printer == app_.printing.dialog.printer)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the driver settings never arrived";
    }

    void wait_for_print_jobs() {
        for (int i = 0; i < 400 && !app_.printing.print_jobs.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::vector<print_ui::PrintOutcome> outcomes;
            std::erase_if(app_.printing.print_jobs, [&](print_ui::PrintJob& job) {
                return !print_ui::poll_print_job(job, outcomes);
            });
            for (const auto& outcome : outcomes) EXPECT_TRUE(outcome.sent) << outcome.text;
        }
    }

    std::vector<std::string> labels(const WidgetTree& tree, std::string_view role) {
        std::vector<std::string> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.role == role && node.label) found.push_back(*node.label);
        return found;
    }

    // Opens the drop-down named `box` and picks its entry `entry`.
    void choose(std::string_view box, std::string_view entry) {
        click(box, "ComboBox");
        frame();
        const WidgetTree tree = frame();
        for (const auto& [id, node] : tree.nodes)
            if (node.label == entry && node.role != "ComboBox") {
                frame({{WidgetAction::Click, id}});
                return;
            }
        FAIL() << "no entry " << entry << " in " << box;
    }

    static std::size_t count(const std::vector<std::string>& list, std::string_view text) {
        return static_cast<std::size_t>(std::ranges::count(list, text));
    }
};

// The queue's file is there before the job has finished writing it: a reader waits until its
// last bytes end the PDF.
bool wait_for_whole_output(const std::filesystem::path& out) {
    for (int i = 0; i < 400; ++i) {
        if (std::filesystem::exists(out)) {
            const std::vector<std::uint8_t> bytes = folionix::testing::read_file_bytes(out.string());
            const std::size_t tail = std::min<std::size_t>(bytes.size(), 64);
            const std::string end(bytes.end() - static_cast<std::ptrdiff_t>(tail), bytes.end());
            if (end.find("%%EOF") != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<DriverSetting> alternating_groups() {
    return {{"Finishing", "Finish", "Finish", {{"Matte", "Matte"}, {"Glossy", "Glossy"}}, "Matte"},
            {"Print Quality", "PrintQuality", "Quality", {{"Draft", "Draft"}, {"Best", "Best"}},
             "Draft"},
            {"Finishing", "Staple", "Staple", {{"False", "Off"}, {"True", "On"}}, "False"},
            {"", "Tray", "Tray", {{"Upper", "Upper"}, {"Lower", "Lower"}}, "Upper"}};
}

TEST_F(PrintDialogFrames, DriverSettingsShowByGroupAndTheChoiceGoesWithTheJob) {
    open_document(3);
    std::vector<std::string> asked;
    app_.printing.driver_reader = [&](const std::string& printer) {
        asked.push_back(printer);
        return printer == "Office" ? alternating_groups() : std::vector<DriverSetting>{};
    };
    open_print_dialog("Office");
    WidgetTree tree = show();
    // Groups A, B, A and one without a name: the named groups' headings, a row per setting.
    const std::vector<std::string> shown = labels(tree, "Label");
    for (const char* text : {"Finishing", "Print Quality", "Finish", "Quality", "Staple", "Tray"})
        EXPECT_EQ(count(shown, text), 1u) << text;
    const std::vector<std::string> boxes = labels(tree, "ComboBox");
    for (const char* setting : {"Finish", "Quality", "Staple", "Tray"})
        EXPECT_EQ(count(boxes, setting), 1u) << setting;
    for (const auto& [id, node] : tree.nodes)
        if (node.role == "ComboBox" && node.label == "Staple") { EXPECT_EQ(node.value, "Off"); }

    choose("Staple", "On");
    EXPECT_EQ(app_.printing.dialog.printer_options,
              (std::map<std::string, std::string>{{"Staple", "True"}}));
    const print_ui::PrinterRequest request =
        print_ui::printer_request(app_.printing.dialog, "printed.pdf");
    EXPECT_EQ(request.printer, "Office") << "the printer chosen in the dialog";
    EXPECT_EQ(request.printer_options,
              (std::vector<std::pair<std::string, std::string>>{{"Staple", "True"},
                                                                {"media", "Letter"}}));

    // Another printer has its own settings: the choice made for the first is not sent to it,
    // and the first's rows are gone.
    app_.printing.dialog.printer = "Lab";
    wait_for_driver_settings();
    EXPECT_EQ(asked, (std::vector<std::string>{"Office", "Lab"}));
    EXPECT_TRUE(app_.printing.dialog.printer_options.empty());
    tree = show();
    EXPECT_EQ(count(labels(tree, "ComboBox"), "Staple"), 0u);
}

TEST_F(PrintDialogFrames, TheRangeFieldTakesTypingOnlyWhilePagesIsChosen) {
    open_document(12);
    const auto field = [&](const WidgetTree& tree) -> const WidgetNode* {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == "Pages range") return &node;
        return nullptr;
    };
    open_print_dialog("Office");
    WidgetTree tree = show();
    ASSERT_NE(field(tree), nullptr);
    EXPECT_TRUE(field(tree)->disabled) << "All is chosen";
    click("Pages", "RadioButton");
    EXPECT_EQ(app_.printing.dialog.page_choice, print_ui::PageChoice::Pages);
    tree = show();
    EXPECT_FALSE(field(tree)->disabled);
    click("Current page", "RadioButton");
    EXPECT_TRUE(field(show())->disabled);
}

// A long list of pages, typed or pasted, is printed as written: nothing of it is cut.
TEST_F(PrintDialogFrames, ALongPageRangeIsKeptWhole) {
    open_document(12);
    open_print_dialog("Office");
    app_.printing.dialog.page_choice = print_ui::PageChoice::Pages;
    std::string range;
    for (int i = 0; i < 400; ++i) range += "1,2,";
    range += "12";
    app_.printing.dialog.page_range = range;
    show();
    EXPECT_TRUE(app_.printing.dialog.page_range == range)
        << app_.printing.dialog.page_range.size() << " of " << range.size() << " characters kept";
}

// The printer's notes come after the whole printer grid (Printer, Copies, Two-sided, Paper),
// before the PDF page row.
TEST_F(PrintDialogFrames, ThePrinterNotesStandBelowThePaperRow) {
    open_document(3);
    open_print_dialog("Office");
    app_.printing.printers = {{"Office", true, false}};
    app_.printing.dialog.preferences_error = "the service is gone";
    app_.printing.dialog.preferences_printer = "Office";
    const WidgetTree tree = show();
    const auto top_of = [&](std::string_view start) -> double {
        for (const auto& [id, node] : tree.nodes)
            if (node.label && node.label->starts_with(start) && node.bounds) return node.bounds->y0;
        ADD_FAILURE() << "no " << start;
        return 0;
    };
    const double paper = top_of("Paper:");
    for (const char* note : {"This printer's driver doesn't take two-sided settings",
                             "Couldn't open the printer's preferences: the service is gone"}) {
        SCOPED_TRACE(note);
        EXPECT_GT(top_of(note), paper);
        EXPECT_LT(top_of(note), top_of("PAGES TO PRINT"));
    }
}

// The pager under the preview steps through the sheets and stops at either end.
TEST_F(PrintDialogFrames, TheSheetPagerStopsAtTheFirstAndLastSheet) {
    open_document(3);
    open_print_dialog("Office");
    const auto disabled = [&](std::string_view label) {
        const WidgetTree tree = show();
        const auto id = find(tree, label);
        return id && tree.nodes.at(*id).disabled;
    };
    EXPECT_TRUE(find(show(), "Sheet 1 of 3", "Label"));
    EXPECT_TRUE(disabled("\u2039"));
    click("\u203a");
    click("\u203a");
    EXPECT_EQ(app_.printing.dialog.sheet, 2u);
    EXPECT_TRUE(find(show(), "Sheet 3 of 3", "Label"));
    EXPECT_TRUE(disabled("\u203a"));
    click("\u2039");
    EXPECT_EQ(app_.printing.dialog.sheet, 1u);
}

// Whether the last frame drew the font's glyph for `c` in the colour: a glyph's first vertex
// carries its top-left texture coordinate, which no other font of the atlas shares.
bool glyph_drawn(const ImFont& font, char32_t c, ImU32 colour) {
    const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
    const ImDrawData* data = ImGui::GetDrawData();
    if (glyph == nullptr || data == nullptr) return false;
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0 && v.col == colour) return true;
    return false;
}

// A page whose picture has not arrived is a grey placeholder carrying its number in the small
// 11-point face, not the dialog's 13-point text.
TEST_F(PrintDialogFrames, APageStillDrawingShowsItsNumberInTheSmallFace) {
    if (fonts::builtin_interface_fonts().inter_medium.empty())
        GTEST_SKIP() << "built without the interface fonts";
    ASSERT_TRUE(
        folionix::testing::bake_interface_fonts(fonts::font_definitions(fonts::Fallbacks{})));
    const folionix::testing::ForgetFontSetAtEnd forget_fonts;
    open_document(1);
    open_print_dialog("Office");
    show();
    const ImU32 grey = IM_COL32(120, 120, 120, 255);
    EXPECT_TRUE(glyph_drawn(*theme::font(theme::FontFamily::Proportional, 11), U'1', grey));
    EXPECT_FALSE(glyph_drawn(*theme::font(theme::FontFamily::Proportional, 13), U'1', grey));
    click("Cancel", "Button");
}

// The box around the vertices the last frame drew in `colour` within `width` of the rightmost
// one: the preview is the dialog's right-hand column, fields left of it share the colour.
ImRect drawn_at_right(ImU32 colour, float width) {
    std::vector<ImVec2> points;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == colour) points.push_back(v.pos);
    ImRect box(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    float right = -FLT_MAX;
    for (const ImVec2& p : points) right = std::max(right, p.x);
    for (const ImVec2& p : points)
        if (p.x >= right - width) box.Add(p);
    return box;
}

// The tints the last frame drew the texture `id` with.
std::set<ImU32> tints_of(ImTextureID id) {
    std::set<ImU32> tints;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            for (unsigned i = 0; cmd.TextureId == id && i < cmd.ElemCount; ++i)
                tints.insert(list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset].col);
    }
    return tints;
}

// The preview sits on a faint 320 x 380 area, so its white sheet shows; in grayscale its
// pictures are dimmed, the colour thumbnail standing in for a grey picture too.
TEST_F(PrintDialogFrames, ThePreviewAreaIsFaintAndGrayscalePicturesAreDimmed) {
    open_document(1);
    open_print_dialog("Office");
    show();
    // The fill's inner vertices sit half a point in from its smoothed edge.
    const ImRect area = drawn_at_right(theme::packed(theme::palette().hover_bg), 330);
    EXPECT_NEAR(area.GetWidth(), 319, 0.5);
    EXPECT_NEAR(area.GetHeight(), 379, 0.5);

    DocumentTab& tab = canvas::tab_view_for(app_, 0).tab;
    const auto picture = std::make_shared<const canvas::Texture>(canvas::Texture{7, 64, 64});
    const auto id = reinterpret_cast<ImTextureID>(picture->id);
    tab.thumbnail_renders[0].texture = picture;
    for (const bool grey : {false, true}) {
        app_.printing.dialog.grayscale = grey;
        show();
        EXPECT_EQ(tints_of(id), (std::set<ImU32>{grey ? IM_COL32(235, 235, 235, 255)
                                                       : IM_COL32_WHITE}))
            << grey;
    }
    click("Cancel", "Button");
}

TEST_F(PrintDialogFrames, ThePreviewAsksForTheSheetsAroundTheShownOneAndFreesTheRest) {
    open_document(6);
    open_print_dialog("Office");
    app_.printing.dialog.sheet = 3;
    DocumentTab& tab = canvas::tab_view_for(app_, 0).tab;
    const auto asked = [&] {
        tab.render_requests.clear();
        frame();
        std::set<std::uint64_t> pages;
        for (const canvas::RenderRequest& request : tab.render_requests)
            if (request.key & canvas::print_key_bit) pages.insert(request.page);
        return pages;
    };
    show();
    EXPECT_EQ(asked(), (std::set<std::uint64_t>{2, 3, 4}));
    // An image no longer wished is freed; one of the other colour mode goes at the switch.
    tab.print_renders[0] = {canvas::print_key_bit, nullptr};
    tab.print_renders[3] = {canvas::print_key_bit, nullptr};
    frame();
    EXPECT_FALSE(tab.print_renders.contains(0));
    EXPECT_TRUE(tab.print_renders.contains(3));
    app_.printing.dialog.grayscale = !app_.printing.dialog.grayscale;
    tab.render_requests.clear();
    frame();
    EXPECT_TRUE(tab.print_renders.empty());
    const auto grey = std::ranges::find_if(tab.render_requests, [](const canvas::RenderRequest& r) {
        return (r.key & canvas::print_key_bit) != 0;
    });
    ASSERT_NE(grey, tab.render_requests.end());
    EXPECT_EQ((grey->key & canvas::print_grey_key_bit) != 0, app_.printing.dialog.grayscale);
    click("Cancel", "Button");
}

// Through a print server of the test's own: the queue's description lists its two groups, the
// quality chosen in the dialog reaches the job and the sheets reach the queue's file. Then a
// document with a layer shown on screen and off in print reaches it without that layer.
TEST_F(PrintDialogFrames, PrintSendsTheDriverSettingChosenToTheServer) {
    if (!folionix::testing::have_cupsd()) GTEST_SKIP() << "cupsd is not installed";
    const folionix::testing::PrivateCups server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.add_standard_queues());
    open_document(2);
    app_.printing.driver_reader = print_ui::system_driver_settings;
    open_print_dialog("File");
    const std::vector<std::string> shown = labels(show(), "Label");
    EXPECT_EQ(count(shown, "Finishing"), 1u);
    EXPECT_EQ(count(shown, "Print Quality"), 1u);

    choose("Quality", "Best");
    click("Print");
    wait_for_print_jobs();
    EXPECT_EQ(folionix::testing::job_attribute("PrintQuality"), std::vector<std::string>{"Best"});
    EXPECT_TRUE(folionix::testing::job_attribute("Finish").empty())
        << "a setting left at the driver's default is the queue's own";
    const std::filesystem::path out = server.file_queue_output();
    ASSERT_TRUE(wait_for_whole_output(out));
    EXPECT_NE(folionix::testing::command_output("pdfinfo '" + out.string() + "'")
                  .find("Pages:           2"),
              std::string::npos);

    std::filesystem::remove(out);
    ASSERT_TRUE(app_.finish_open("print-layers.pdf",
                                 cos::make_buffer(folionix::testing::read_file_bytes(
                                     "tests/data/print/print-layers.pdf")),
                                 false));
    open_print_dialog("File");
    click("Print");
    wait_for_print_jobs();
    ASSERT_TRUE(wait_for_whole_output(out));
    const std::string text =
        folionix::testing::command_output("pdftotext '" + out.string() + "' - 2>/dev/null");
    EXPECT_NE(text.find("Always"), std::string::npos) << text;
    EXPECT_NE(text.find("PaperOnly"), std::string::npos) << text;
    EXPECT_EQ(text.find("ScreenOnly"), std::string::npos) << text;
    EXPECT_EQ(text.find("FormOnScreen"), std::string::npos) << text;
}

}  // namespace
}  // namespace folionix::ui
