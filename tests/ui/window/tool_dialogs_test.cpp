// The tool dialogs in headless frames: the word count running on its thread and kept across
// closing, the optimizer's hand-over to the Space Audit and back, and the buttons that stay
// disabled while there is nothing to do.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "ui/widgets/pill_button.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/pages/page_range.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "jobs/channel.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/dialogs/document/figure_preview.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

class ToolDialogFrames : public folionix::testing::DialogFrames {
  protected:

    // Frames until the word count has a result (the worker runs on its own thread).
    bool wait_for_count() {
        for (int i = 0; i < 400; ++i) {
            frame();
            if (app_.tool_records.word_count.result) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Frames until the Set Alternate Text dialog's picture came from its worker.
    bool wait_for_figure() {
        for (int i = 0; i < 1000; ++i) {
            frame();
            if (app_.tool_records.alt_text.preview) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void open_corpus(const char* file) {
        auto opened = app_.finish_open(
            file, cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / file)), false);
        ASSERT_TRUE(opened);
    }
};

TEST_F(ToolDialogFrames, WordCountTotalsSurviveClosingAndEditsStartANewCount) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("tagged/pdfua-and-pdfa.pdf");
    app_.dialog.open(Dialog::WordCount);
    ASSERT_TRUE(wait_for_count());
    const auto& state = app_.tool_records.word_count;
    ASSERT_TRUE(state.result->has_value()) << state.result->error();
    const std::uint64_t words = (*state.result)->words;
    EXPECT_GT(words, 0u);
    EXPECT_EQ((*state.result)->pages.size(), 1u);
    const WidgetTree tree = frame();
    EXPECT_TRUE(find(tree, std::to_string(words), "Label"));

    click("Close");
    EXPECT_FALSE(app_.dialog.is_open());
    app_.dialog.open(Dialog::WordCount);
    frame();
    EXPECT_TRUE(state.result) << "an unchanged document shows its totals at once";
    EXPECT_FALSE(state.job);

    // A new key (here the page scope) drops the totals and counts again.
    app_.tool_records.word_count.current_page_only = true;
    frame();
    EXPECT_FALSE(state.result && state.job);
    ASSERT_TRUE(wait_for_count());
    EXPECT_EQ((*state.result)->words, words);
}

// The note on pages to recognise first is for pages with no text at all: a page of dashes has
// text, only no word.
TEST_F(ToolDialogFrames, WordCountNotesOnlyPagesWithoutAnyText) {
    engine::testing::FixtureSpec spec;
    spec.pages = 2;
    spec.helvetica = true;
    spec.content = "BT /F1 12 Tf 72 700 Td (- - -) Tj ET";
    ASSERT_TRUE(app_.finish_open("dashes.pdf", engine::testing::build_fixture(spec), false));
    app_.dialog.open(Dialog::WordCount);
    ASSERT_TRUE(wait_for_count());
    const auto& result = *app_.tool_records.word_count.result;
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->words, 0u);
    EXPECT_GT(result->characters, 0u);
    EXPECT_EQ(result->pages_without_text, 1u);
    const WidgetTree tree = frame();
    EXPECT_TRUE(find(tree, "Some pages contain no countable text. Scanned images need OCR first.",
                     "Label"));
}

TEST_F(ToolDialogFrames, WordCountWithoutADocumentClosesAtOnce) {
    app_.dialog.open(Dialog::WordCount);
    frame();
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.tool_records.word_count.request);
}

TEST_F(ToolDialogFrames, AuditHandsBackToTheOptimizerUnchanged) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("tagged/tagged-alt-text.pdf");
    app_.tool_records.optimizer.panel = optimize::Panel::CleanUp;
    app_.tool_records.optimizer.color_images.quality = 45;
    app_.dialog.open(Dialog::Optimize);
    // A pill like OK and Cancel, at the row's left end.
    const WidgetTree optimizer = show();
    const auto audit_button = find(optimizer, "Audit space usage…");
    const auto cancel_button = find(optimizer, "Cancel");
    ASSERT_TRUE(audit_button && cancel_button);
    const WidgetRect audit_rect = *optimizer.nodes.at(*audit_button).bounds;
    EXPECT_FLOAT_EQ(audit_rect.y1 - audit_rect.y0, widgets::pill_height);
    const WidgetRect cancel_rect = *optimizer.nodes.at(*cancel_button).bounds;
    EXPECT_LT(audit_rect.x1, cancel_rect.x0);
    EXPECT_FLOAT_EQ(audit_rect.y0, cancel_rect.y0);
    // The preset row stands 6 points under the title.
    const auto title = find(optimizer, "PDF Optimizer", "Label");
    const auto preset = find(optimizer, "Settings", "ComboBox");
    ASSERT_TRUE(title && preset);
    EXPECT_NEAR(optimizer.nodes.at(*preset).bounds->y0 - optimizer.nodes.at(*title).bounds->y1,
                6 + 2 * ImGui::GetStyle().ItemSpacing.y, 0.5);
    click("Audit space usage…");
    frame();
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::AuditSpace));
    const auto& usage = app_.tool_records.space_audit;
    ASSERT_EQ(usage.size(), 16u);
    const WidgetTree audit = frame();
    EXPECT_TRUE(find(audit, "Document Overhead", "Label") || find(audit, "Content Streams", "Label"));
    EXPECT_TRUE(find(audit, "100.00%", "Label"));
    // The numbers stand at the right of their columns, under their headings' right edges; the
    // descriptions at the left.
    const auto total = find(audit, "100.00%", "Label");
    const auto heading = find(audit, "Percentage", "Label");
    ASSERT_TRUE(total && heading);
    ASSERT_TRUE(audit.nodes.at(*total).bounds && audit.nodes.at(*heading).bounds);
    EXPECT_NEAR(audit.nodes.at(*total).bounds->x1, audit.nodes.at(*heading).bounds->x1, 0.5);
    EXPECT_GT(audit.nodes.at(*total).bounds->x0, audit.nodes.at(*heading).bounds->x0 + 1);
    // Rows are never lower than a control, with 4 points between them.
    const auto description = find(audit, "Description", "Label");
    const auto total_label = find(audit, "Total", "Label");
    ASSERT_TRUE(description && total_label);
    std::vector<double> tops;
    for (const auto& [id, node] : audit.nodes) {
        if (node.role == "Label" && node.bounds &&
            std::abs(node.bounds->x0 - audit.nodes.at(*description).bounds->x0) < 0.5)
            tops.push_back(node.bounds->y0);
    }
    std::ranges::sort(tops);
    ASSERT_GE(tops.size(), 3u);
    for (std::size_t i = 1; i < tops.size(); ++i)
        EXPECT_GE(tops[i] - tops[i - 1], ImGui::GetFrameHeight() + 4 - 0.5) << "row " << i;
    // Each cell's text is in the middle of its row: the heading row starts the table.
    const WidgetRect described = *audit.nodes.at(*description).bounds;
    const ImGuiTable* table = nullptr;
    ImPool<ImGuiTable>& tables = ImGui::GetCurrentContext()->Tables;
    for (int n = 0; n < tables.GetMapSize(); ++n)
        if (ImGuiTable* t = tables.TryGetMapData(n);
            t != nullptr && t->OuterRect.Min.x <= described.x0 && described.x0 <= t->OuterRect.Max.x &&
            t->OuterRect.Min.y <= described.y0 && described.y1 <= t->OuterRect.Max.y)
            table = t;
    ASSERT_NE(table, nullptr);
    const float row_pitch = ImGui::GetFrameHeight() + 4;
    EXPECT_NEAR((described.y0 + described.y1) / 2, table->OuterRect.Min.y + row_pitch / 2, 0.5);
    click("OK");
    frame();
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::Optimize));
    EXPECT_EQ(app_.tool_records.optimizer.panel, optimize::Panel::CleanUp);
    EXPECT_EQ(app_.tool_records.optimizer.color_images.quality, 45);
}

TEST_F(ToolDialogFrames, AQualityBetweenTheEntriesMarksNone) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("tagged/tagged-alt-text.pdf");
    app_.tool_records.optimizer.panel = optimize::Panel::Images;
    app_.tool_records.optimizer.color_images.quality = 70;
    app_.dialog.open(Dialog::Optimize);
    click("color quality", "ComboBox");
    const WidgetTree list = frame();
    for (const char* entry : {"Minimum", "Low", "Medium", "High", "Maximum"}) {
        const auto item = find(list, entry, "ListItem");
        ASSERT_TRUE(item) << entry;
        EXPECT_FALSE(list.nodes.at(*item).selected.value_or(true)) << entry;
    }
    click("High", "ListItem");
    EXPECT_EQ(app_.tool_records.optimizer.color_images.quality, 80);
}

// JPEG's quality stands in the format's row, after the format's choice.
TEST_F(ToolDialogFrames, TheJpegQualityGoesOnInTheFormatRow) {
    app_.tool_records.export_options.format = engine::ImageFormat::Jpeg;
    app_.dialog.open(ExportKind::Image);
    frame();
    const WidgetTree tree = frame();
    const auto format = find(tree, "Format", "Label");
    const auto quality = find(tree, "Quality", "Label");
    ASSERT_TRUE(format && quality);
    const WidgetRect format_at = *tree.nodes.at(*format).bounds;
    const WidgetRect quality_at = *tree.nodes.at(*quality).bounds;
    EXPECT_NEAR(quality_at.y0, format_at.y0, 0.5);
    EXPECT_GT(quality_at.x0, format_at.x1);
}

// The export's pages are the page-range row the page-decoration dialogs draw: every control on
// one line, the subset beside the span; Export usable only while the range holds a page.
TEST_F(ToolDialogFrames, TheExportPagesStandOnOneRowThatGatesExport) {
    struct Case {
        const char* what;
        int pages;
        pages::PageRange range;
        bool export_on;
    };
    const Case cases[] = {
        {"pages 2 to 3", 6, {2, 3, pages::PageRange::Subset::All, false}, true},
        {"pages 3 to 2", 6, {3, 2, pages::PageRange::Subset::All, false}, false},
        {"even pages of one page", 1, {1, 1, pages::PageRange::Subset::Even, true}, false},
    };
    for (const Case& c : cases) {
        engine::testing::FixtureSpec fixture;
        fixture.pages = c.pages;
        ASSERT_TRUE(app_.finish_open(fmt::format("{}.pdf", c.pages),
                                     engine::testing::build_fixture(fixture), false));
        app_.tool_records.export_options.page_range = c.range;
        app_.dialog.open(ExportKind::Image);
        frame();
        const WidgetTree tree = frame();
        const char* const row[][2] = {{"All pages", "RadioButton"}, {"Pages from", "RadioButton"},
                                      {"From page", "Slider"},      {"to", "Label"},
                                      {"To page", "Slider"},        {"Subset", "Label"},
                                      {"Subset", "ComboBox"}};
        std::vector<WidgetRect> at;
        for (const auto& [label, role] : row) {
            const auto id = find(tree, label, role);
            ASSERT_TRUE(id && tree.nodes.at(*id).bounds) << c.what << ": " << label << " " << role;
            at.push_back(*tree.nodes.at(*id).bounds);
        }
        const auto middle = [](const WidgetRect& r) { return (r.y0 + r.y1) / 2; };
        for (std::size_t i = 1; i < at.size(); ++i) {
            EXPECT_GT(at[i].x0, at[i - 1].x1) << c.what << ": " << row[i][0] << " " << row[i][1];
            EXPECT_NEAR(middle(at[i]), middle(at[2]), 1.0) << c.what << ": " << row[i][0];
        }
        const auto export_button = find(tree, "Export");
        ASSERT_TRUE(export_button) << c.what;
        EXPECT_EQ(tree.nodes.at(*export_button).disabled, !c.export_on) << c.what;
        // The footer's right end is the dialog's: the drop-down ends inside it, arrow and all.
        EXPECT_LE(at.back().x1, tree.nodes.at(*export_button).bounds->x1 + 0.5) << c.what;
        click("Cancel");
        EXPECT_FALSE(app_.dialog.is_open()) << c.what;
    }
}

TEST_F(ToolDialogFrames, ExportAndRecognizeStayDisabledWithNothingToDo) {
    // Export: no document, no page.
    app_.dialog.open(ExportKind::Image);
    frame();
    WidgetTree tree = frame();
    ASSERT_TRUE(find(tree, "Export"));
    EXPECT_TRUE(tree.nodes.at(*find(tree, "Export")).disabled);

    app_.dialog.open(Dialog::RecognizeText);
    frame();
    tree = frame();
    ASSERT_TRUE(find(tree, "Recognize text"));
    EXPECT_EQ(tree.nodes.at(*find(tree, "Recognize text")).disabled, !ocr::models_installed());
}

TEST_F(ToolDialogFrames, CheckerOptionsCountTheEnabledRules) {
    app_.dialog.open(Dialog::AccessibilityOptions);
    click("Clear All");
    EXPECT_EQ(app_.tool_records.checker.enabled_rules.size(), 24u);  // Document's 8 are off
    const WidgetTree tree = frame();
    EXPECT_TRUE(find(tree, "Checking Options (24 of 32 in all categories)", "Label"));
    click("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(app_.tool_records.checker.enabled_rules.size(), 24u) << "Cancel keeps the changes";
}

// Every box unticked, category by category: Start Checking runs no rule, so all 32 come back
// skipped.
TEST_F(ToolDialogFrames, CheckingWithEveryRuleUntickedSkipsEveryRule) {
    engine::testing::FixtureSpec two_pages;
    two_pages.pages = 2;
    ASSERT_TRUE(app_.finish_open("pages.pdf", engine::testing::build_fixture(two_pages), false));
    app_.dialog.open(Dialog::AccessibilityOptions);
    frame();
    for (const char* category : {"Document", "Page Content", "Forms", "Alternate Text", "Tables",
                                 "Lists", "Headings"}) {
        click("Category:", "ComboBox");
        click(category, "ListItem");
        click("Clear All");
    }
    EXPECT_TRUE(app_.tool_records.checker.enabled_rules.empty());
    click("Start Checking");
    frame();
    ASSERT_TRUE(app_.tool_records.checker_state.report);
    const auto& report = app_.tool_records.checker_state.report->report;
    ASSERT_EQ(report.size(), 32u);
    for (const auto& result : report)
        EXPECT_EQ(result.status, folionix::a11y::checker::RuleStatus::Skipped) << int(result.rule);
}

// A second optimisation while one runs still commits what waits to go into the document, then
// says that the optimiser is busy; the running job is left alone.
TEST_F(ToolDialogFrames, ASecondOptimizationCommitsPendingEditsThenSaysOneRuns) {
    engine::testing::FixtureSpec spec;
    spec.pages = 3;
    auto opened = app_.finish_open("pages.pdf", engine::testing::build_fixture(spec), false);
    ASSERT_TRUE(opened);
    auto [sender, receiver] = jobs::make_channel<std::expected<OptimizedCopy, engine::Error>>();
    const auto running = std::make_shared<panels::OptimizeShared>();
    app_.tool_records.optimize_job = OptimizeJob{
        std::make_shared<jobs::Receiver<std::expected<OptimizedCopy, engine::Error>>>(
            std::move(receiver)),
        running};
    canvas::tab_view_for(app_, *app_.active_tab).tab.pending_operation =
        engine::EditOp{engine::EditOp::DeletePages{{2}}};
    tool_jobs::reduce_file_size(app_);
    EXPECT_EQ(app_.status_text, "Optimization is already running");
    EXPECT_EQ(app_.engine.find(*opened)->page_count(), 2u) << "the queued edit went in first";
    ASSERT_TRUE(app_.tool_records.optimize_job);
    EXPECT_EQ(app_.tool_records.optimize_job->state, running);
}

// The copy's saved message: the sizes, and for the Optimize dialog's copy also what was done;
// a quick reduction names the sizes only, whatever its report counted.
TEST_F(ToolDialogFrames, OnlyTheOptimizeDialogsCopyNamesWhatWasDoneAfterTheSizes) {
    namespace fs = std::filesystem;
    struct SavingPicker final : jobs::FilePicker {
        explicit SavingPicker(fs::path p) : path(std::move(p)) {}
        jobs::DialogAnswer show(const jobs::DialogRequest&, jobs::DialogControl&) override {
            return std::vector<fs::path>{path};
        }
        fs::path path;
    };
    const fs::path saved = fs::temp_directory_path() / "folionix_optimized_copy.pdf";
    app_.dialogs.picker = std::make_shared<SavingPicker>(saved);
    engine::testing::FixtureSpec spec;
    spec.pages = 2;
    auto fixture = engine::testing::build_fixture(spec);
    auto opened = app_.finish_open("pages.pdf", fixture, false);
    ASSERT_TRUE(opened);
    // Started as the command starts it, which installs the poll; then the test plays the worker.
    tool_jobs::reduce_file_size(app_);
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "reduce");
        app_.status_text.reset();
        auto [sender, receiver] = jobs::make_channel<std::expected<OptimizedCopy, engine::Error>>();
        app_.tool_records.optimize_job = OptimizeJob{
            std::make_shared<jobs::Receiver<std::expected<OptimizedCopy, engine::Error>>>(
                std::move(receiver)),
            std::make_shared<panels::OptimizeShared>(), *opened};
        OptimizedCopy copy;
        copy.bytes.assign(fixture->bytes().begin(), fixture->bytes().begin() + 100);
        copy.name = "pages (reduced).pdf";
        copy.document_id = *opened;
        copy.advanced = advanced;
        copy.report.images_downsampled = 2;
        sender.send(std::move(copy));
        ASSERT_TRUE(ui::testing::frames_until(app_, [&] {
            return app_.status_text && app_.status_text->starts_with("Saved ");
        })) << app_.status_text.value_or("");
        EXPECT_TRUE(app_.status_text->ends_with(advanced ? "% smaller); 2 images optimized"
                                                         : "% smaller)"))
            << *app_.status_text;
    }
    fs::remove(saved);
}

// The card stands as the optimisation starts; a document that failed to load is refused with
// its load error, not passed over in silence.
TEST_F(ToolDialogFrames, AReductionShowsItsCardAtOnceAndADamagedDocumentSaysWhy) {
    engine::testing::FixtureSpec spec;
    spec.pages = 2;
    auto opened = app_.finish_open("pages.pdf", engine::testing::build_fixture(spec), false);
    ASSERT_TRUE(opened);
    tool_jobs::reduce_file_size(app_);
    ASSERT_TRUE(app_.tool_records.optimize_job);
    EXPECT_EQ(app_.progress_overlay.label, "Optimizing… removing user data");
    EXPECT_FALSE(app_.status_text) << *app_.status_text;
    app_.tool_records.optimize_job.reset();
    app_.progress_overlay = {};

    engine::OpenDocument* doc = app_.engine.find(*opened);
    doc->document.reset();
    doc->not_editable_reason = "the file is damaged";
    tool_jobs::reduce_file_size(app_);
    EXPECT_FALSE(app_.tool_records.optimize_job);
    EXPECT_EQ(app_.status_text,
              "Couldn't optimize the file: this document can't be edited: the file is damaged");
}

// Whether the last frame drew the texture.
bool drew_texture(std::uintptr_t id) {
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            if (reinterpret_cast<std::uintptr_t>(cmd.GetTexID()) == id) return true;
    return false;
}

// The tagged file's one figure is a 50-point black square: the dialog shows it cut from its
// page, black through, at the zoom that fills the preview's 220 points of height.
// Without figures: the note and, right under it, Close alone.
TEST_F(ToolDialogFrames, AltTextWithoutFiguresOffersOnlyClose) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("forms/click-form.pdf");
    app_.dialog.open(Dialog::AltText);
    const WidgetTree tree = show();
    const auto note = find(tree, "This document has no tagged figures.", "Label");
    const auto close = find(tree, "Close");
    ASSERT_TRUE(note && close);
    EXPECT_FALSE(find(tree, "Save & Close"));
    // The pill is centred in its row, which is the prompt style's interaction height.
    const float centred = (dialogs::PromptStyle::interaction_height - widgets::pill_height) / 2;
    EXPECT_NEAR(tree.nodes.at(*close).bounds->y0 - tree.nodes.at(*note).bounds->y1,
                ImGui::GetStyle().ItemSpacing.y + centred, 0.5);
    click("Close");
    frame();
    EXPECT_FALSE(app_.dialog.is_open());
}

TEST_F(ToolDialogFrames, AltTextShowsTheFigureCutFromItsPage) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("tagged/tagged-alt-text.pdf");
    app_.dialog.open(Dialog::AltText);
    show();
    const alt::AltTextState& state = app_.tool_records.alt_text;
    ASSERT_EQ(state.figures.size(), 1u);
    ASSERT_TRUE(wait_for_figure()) << "the figure has a page and bounds: it has a picture";
    EXPECT_NEAR(state.preview->width, 220, 2);
    EXPECT_NEAR(state.preview->height, 220, 2);
    EXPECT_TRUE(drew_texture(state.preview->id));

    const auto render = dialogs::figure_render(*app_.engine.find(*state.document),
                                               state.figures[0], 1);
    ASSERT_TRUE(render);
    const auto drawn = (*render)(nullptr);
    ASSERT_TRUE(drawn);
    std::size_t dark = 0;
    for (const std::uint32_t pixel : drawn->pixels)
        if ((pixel & 0xff) < 40 && ((pixel >> 8) & 0xff) < 40) ++dark;
    EXPECT_GT(dark, drawn->pixels.size() * 9 / 10) << "the cut holds the figure, not the page";

    // Three figures: the step buttons at the dialog's foot move through them, each showing its
    // own picture, and stop at either end.
    alt::AltTextState& edited = app_.tool_records.alt_text;
    for (int i = 0; i < 2; ++i) {
        edited.figures.push_back(edited.figures[0]);
        edited.texts.push_back("");
        edited.decorative.push_back(false);
    }
    const auto disabled = [&](std::string_view label) {
        const WidgetTree tree = frame();
        const auto id = find(tree, label);
        return id && tree.nodes.at(*id).disabled;
    };
    EXPECT_TRUE(disabled("Previous figure"));
    EXPECT_FALSE(disabled("Next figure"));
    click("Next figure");
    click("Next figure");
    EXPECT_EQ(edited.index, 2u);
    EXPECT_TRUE(disabled("Next figure"));
    EXPECT_FALSE(disabled("Previous figure"));
    EXPECT_EQ(edited.preview_index, 2u);
    ASSERT_TRUE(wait_for_figure());
    EXPECT_TRUE(drew_texture(edited.preview->id));
    click("Previous figure");
    EXPECT_EQ(edited.index, 1u);

    alt::Figure unplaced = state.figures[0];
    unplaced.bounds.reset();
    EXPECT_FALSE(dialogs::figure_render(*app_.engine.find(*state.document), unplaced, 1));

    // A figure without bounds shows "No preview", in the muted text colour (#6b6b73).
    edited.figures[edited.index] = unplaced;
    edited.texts[edited.index] = "A chart";  // no hint in the field, which is muted too
    edited.preview_tried = false;
    frame();
    EXPECT_FALSE(edited.preview);
    const ImU32 muted = theme::packed(theme::palette().text_muted);
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    bool muted_glyphs = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            muted_glyphs |= v.col == muted && (v.uv.x != white.x || v.uv.y != white.y);
    EXPECT_TRUE(muted_glyphs);
}

// A figure on a page slow to draw: the frame that asks for its picture returns long before the
// render would, showing the empty box; the picture comes with a later frame, after the worker
// woke the window. A figure stepped away from never shows its late pixels.
TEST_F(ToolDialogFrames, AltTextRendersTheFigureOffTheFrame) {
    engine::testing::FixtureSpec spec;
    for (int i = 0; i < 6000; ++i)
        spec.content += fmt::format("{} 100 m {} 700 l S\n", 100 + i % 400, 500 - i % 400);
    auto opened = app_.finish_open("slow.pdf", engine::testing::build_fixture(spec), false);
    ASSERT_TRUE(opened);
    app_.dialog.open(Dialog::AltText);
    show();
    const alt::Figure slow{0, std::nullopt, 7, geom::Rect{100, 100, 500, 700}};
    alt::Figure unplaced = slow;
    unplaced.bounds.reset();
    app_.tool_records.alt_text = alt::open_state(*opened, {slow, unplaced});
    std::atomic<int> woken = 0;
    app_.wake = [&woken] { ++woken; };

    const auto render = dialogs::figure_render(*app_.engine.find(*opened), slow, 1);
    ASSERT_TRUE(render);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE((*render)(nullptr));
    const auto rendering = std::chrono::steady_clock::now() - start;

    const alt::AltTextState& state = app_.tool_records.alt_text;
    start = std::chrono::steady_clock::now();
    frame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, rendering / 2)
        << "the frame waited for the render";
    EXPECT_FALSE(state.preview);
    EXPECT_TRUE(state.preview_job);
    for (int i = 0; i < 1000 && woken == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(woken, 1);
    frame();
    ASSERT_TRUE(state.preview) << "the pixels became the picture in the frame after the wake";
    EXPECT_TRUE(drew_texture(state.preview->id));

    // Back to the slow figure, and on before its picture came: its pixels are dropped.
    click("Next figure");
    click("Previous figure");
    frame();
    ASSERT_TRUE(state.preview_job);
    click("Next figure");
    frame();
    EXPECT_FALSE(state.preview_job);
    std::this_thread::sleep_for(rendering * 3 / 2);
    frame();
    EXPECT_EQ(state.index, 1u);
    EXPECT_FALSE(state.preview);
}

}  // namespace
}  // namespace folionix::ui
