/*
 * Runs commands that create, measure, export or save documents against an App and checks the tabs,
 * documents and files that come out. Most tests set up input on the App, such as clipboard
 * callbacks, a scripted picker or bytes opened as a document, then call a command by its name. The
 * result is read back through the active tab, whose document id leads to the engine's document,
 * and page text is extracted with MuPDF. Word count and image export finish in the background, so
 * their tests keep stepping frames until the result appears or a deadline passes.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "app/create_app.hpp"
#include "codec/encode.hpp"
#include "jobs/scripted_picker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/dialog_frames.hpp"
#include "support/temp_path.hpp"
#include "engine/output/file_to_pdf.hpp"
#include "engine/output/text_pdf.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/new_documents.hpp"
#include "ui/window/commands/view_fit.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

using commands::ClipboardImage;

// Needs an active tab whose document is still open, since neither lookup is checked. The tab holds
// just an id; the document itself belongs to the engine.
const engine::OpenDocument& shown_doc(const App& app) {
    return *app.engine.find(app.tabs.at(*app.active_tab).document_id);
}

// A failed context or extraction records a test failure as well as returning an empty string, so a
// caller that expects "" can't pass because of an error.
std::string page_text(const engine::OpenDocument& doc, std::size_t page) {
    auto context = doc.render_context(render::mupdf::mupdf_engine());
    EXPECT_TRUE(context);
    if (!context) return {};
    auto text = context->extract_text(page, {});
    EXPECT_TRUE(text);
    return text ? text->text_range(0, text->chars.size()) : std::string();
}

// Returns the id that the engine finds the document by. The new document's tab becomes the active
// one, which is why callers can use shown_doc straight afterwards.
std::uint64_t open_bytes(App& app, std::vector<std::uint8_t> bytes, const std::string& name) {
    auto doc = engine::Engine::open(app.engine.open_options(), name, std::nullopt,
                                    cos::make_buffer(std::move(bytes)), std::nullopt);
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

// A PNG of w × h opaque pixels of one colour.
std::vector<std::uint8_t> png_file(std::uint32_t w, std::uint32_t h, std::uint8_t grey) {
    // The fill puts the grey value into the alpha bytes too. The loop then sets every fourth byte,
    // from index 3, to 255; without it a grey of 0 would give a fully transparent picture.
    std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4, grey);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return *codec::write_png(w, h, rgba);
}

// The temporary stream closes at the end of the statement, so the file is complete when this
// returns.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The clipboard as a test sets it up.
void set_clipboard(App& app, std::optional<ClipboardImage> image, std::optional<std::string> text) {
    // The callback can report three things: an image, no image (an empty optional) or an error
    // text. This helper covers the first two; a test that needs the error installs its own
    // callback.
    app.command_state.clipboard.image = [image] {
        return std::expected<std::optional<ClipboardImage>, std::string>(image);
    };
    app.command_state.clipboard.text = [text] { return text; };
}

TEST(NewDocuments, ClipboardImageWinsOverTextAndBlankTextIsNothing) {
    App app;
    // The text is present but holds only whitespace, which has to count the same as no text at
    // all.
    set_clipboard(app, std::nullopt, std::string(" \n\t \r\n"));
    commands::execute(app, "create.clipboard");
    EXPECT_EQ(app.status_text, "The clipboard has no image or text");
    EXPECT_TRUE(app.tabs.empty());

    set_clipboard(app, ClipboardImage{1, 1, {10, 20, 30, 255}}, std::string("words"));
    commands::execute(app, "create.clipboard");
    ASSERT_EQ(app.tabs.size(), 1u);
    const engine::OpenDocument& made = shown_doc(app);
    EXPECT_EQ(made.name, "Clipboard.pdf");
    EXPECT_EQ(made.page_count(), 1u);
    EXPECT_TRUE(made.modified);  // unsaved: Save asks for a name
    EXPECT_FALSE(made.path);
    EXPECT_EQ(page_text(made, 0), "");  // the picture, not the text

    // A 2 × 2 image needs 2 * 2 * 4 = 16 bytes and gets 3. It must be refused before a tab is
    // made, so the count stays at 1.
    set_clipboard(app, ClipboardImage{2, 2, {1, 2, 3}}, std::nullopt);
    commands::execute(app, "create.clipboard");
    EXPECT_EQ(app.status_text, "Couldn't create a PDF: the clipboard image is empty or malformed");
    EXPECT_EQ(app.tabs.size(), 1u);

    // An image that can't be read, with no text to fall back on, says why.
    app.command_state.clipboard.image = [] {
        return std::expected<std::optional<ClipboardImage>, std::string>(
            std::unexpected("xclip is missing"));
    };
    commands::execute(app, "create.clipboard");
    EXPECT_EQ(app.status_text, "Couldn't create a PDF: xclip is missing");
}

TEST(NewDocuments, ClipboardTextBecomesPagesOfText) {
    App app;
    std::string long_text;
    for (int line = 1; line <= 60; ++line) long_text += "Line " + std::to_string(line) + " (of sixty)\n";
    set_clipboard(app, std::nullopt, long_text);
    commands::execute(app, "create.clipboard");
    EXPECT_FALSE(app.status_text) << "the new tab says it";
    const engine::OpenDocument& made = shown_doc(app);
    ASSERT_EQ(made.page_count(), 2u);  // 49 lines fit a letter page at 11 points
    EXPECT_FLOAT_EQ(made.pages[0].width, 612);
    EXPECT_FLOAT_EQ(made.pages[0].height, 792);
    const std::string first = page_text(made, 0);
    EXPECT_NE(first.find("Line 1 (of sixty)"), std::string::npos) << first;
    EXPECT_EQ(first.find("Line 60"), std::string::npos);
    EXPECT_NE(page_text(made, 1).find("Line 60 (of sixty)"), std::string::npos);
}

TEST(NewDocuments, TextPdfWrapsLongLinesAndEscapesParentheses) {
    App app;
    // Backslash and parentheses are special inside a PDF string and must be escaped to come out as
    // typed. The 400 letters have no space to break at and are far wider than a 612-point page at
    // this size, so wrapping has to split the run itself; "end" shows that the text after it
    // survives.
    const std::string words = "a\\b (c) " + std::string(400, 'x') + " end";
    open_bytes(app, engine::text_pages_pdf(words, "t"), "t.pdf");
    const std::string text = page_text(shown_doc(app), 0);
    EXPECT_NE(text.find("a\\b (c)"), std::string::npos) << text;
    EXPECT_NE(text.find("end"), std::string::npos);
    // Empty text still makes one page.
    open_bytes(app, engine::text_pages_pdf("", "empty"), "e.pdf");
    EXPECT_EQ(shown_doc(app).page_count(), 1u);
}

TEST(NewDocuments, CreateImagesOnTheCommandLineFillsTheDialog) {
    const auto dir = folionix::testing::unique_temp_path("folionix-create-images");
    std::filesystem::create_directories(dir);
    write_file(dir / "wide.png", png_file(40, 20, 0));
    write_file(dir / "tall.png", png_file(20, 40, 90));
    write_file(dir / "photo.png", png_file(10, 10, 200));

    app::LaunchArgs args;
    args.create_images = true;
    args.files = {(dir / "wide.png").string(), (dir / "tall.png").string(), (dir / "photo.png").string()};
    auto app = app::build_app(args, std::nullopt, std::nullopt, std::nullopt, nullptr);
    // With create_images set, the files go to the dialog and none is queued to be opened as a
    // document.
    EXPECT_TRUE(app->opening.pending_opens.empty());
    ASSERT_EQ(app->dialog.id, static_cast<std::uint8_t>(Dialog::CreateImages));
    ASSERT_TRUE(app->page_tools.create_images.files);
    EXPECT_EQ(app->page_tools.create_images.files->size(), 3u);

    // Create: one page per image, in the order given, at 72 DPI one point per pixel.
    app->page_tools.create_images.options.mode = dialogs::ImageResolution::Fixed72;
    // Cleared so that the check after the call sees only what creating the PDF reports.
    app->status_text.reset();
    dialogs::create_pdf_from_images(*app, app->page_tools);
    EXPECT_FALSE(app->status_text) << "the new tab says it";
    const engine::OpenDocument& made = shown_doc(*app);
    EXPECT_EQ(made.name, "Images.pdf");
    ASSERT_EQ(made.page_count(), 3u);
    // The three images have different widths, so pages in the wrong order would show up here.
    EXPECT_FLOAT_EQ(made.pages[0].width, 40);
    EXPECT_FLOAT_EQ(made.pages[1].width, 20);
    EXPECT_FLOAT_EQ(made.pages[2].width, 10);

    // A file that can't be read stops it: its message, no dialog.
    args.files = {(dir / "photo.png").string(), (dir / "missing.png").string()};
    // The readable file comes first in the list, so this also shows that the dialog doesn't open
    // with just the part that could be read.
    auto failed = app::build_app(args, std::nullopt, std::nullopt, std::nullopt, nullptr);
    EXPECT_NE(failed->dialog.id, static_cast<std::uint8_t>(Dialog::CreateImages));
    ASSERT_TRUE(failed->status_text);
    // Only the start of the message is compared; the reason after the colon is left open.
    EXPECT_TRUE(failed->status_text->starts_with("Couldn't read " + (dir / "missing.png").string() + ": "))
        << *failed->status_text;
    std::filesystem::remove_all(dir);
}

TEST(NewDocuments, CreateBlankTwiceGivesTwoUntitledTabs) {
    App app;
    commands::execute(app, "create.blank");
    commands::execute(app, "create.blank");
    ASSERT_EQ(app.tabs.size(), 2u);
    // Both tabs carry the same name, so they are told apart by document id; the second command
    // must add a tab and not reuse the first.
    for (const settings::DocumentTab& tab : app.tabs) {
        const engine::OpenDocument& doc = *app.engine.find(tab.document_id);
        EXPECT_EQ(doc.name, "Untitled.pdf");
        EXPECT_EQ(doc.page_count(), 1u);
        EXPECT_FLOAT_EQ(doc.pages[0].width, 612);
        EXPECT_FLOAT_EQ(doc.pages[0].height, 792);
    }
    EXPECT_FALSE(app.status_text) << "the new tabs say it";
}

// The page view laid out as a frame would: the page at zoom 1 in an 800-point-wide view.
DocumentTab& lay_out(App& app, float page_width) {
    DocumentTab& tab = canvas::tab_view_for(app, *app.active_tab).tab;
    // 832 less 16 on either side leaves the 800 points to fit into; 16 is also the x at which the
    // fit test expects the text's corner.
    tab.view_rect = {{0, 0}, {832, 600}};
    // One entry, for page 0. At zoom 1 its width on screen equals the page width in points, so the
    // two can be compared directly.
    tab.page_rects = {{0, {{10, 10}, {10 + page_width, 800}}}};
    tab.zoom = 1;
    return tab;
}

TEST(FitVisible, ZoomsOntoTheInkAndScrollsToItsCorner) {
    App app;
    open_bytes(app, engine::text_pages_pdf("Hello", "fit"), "fit.pdf");
    DocumentTab& tab = lay_out(app, 612);
    commands::execute(app, "view.fit_visible");
    EXPECT_FALSE(app.status_text) << *app.status_text;
    // The zoom was worked out from the ink, so the tab must no longer follow a fit mode.
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    // "Hello" at 11 points is about 27 points wide: 800 / 27 is about 30.
    EXPECT_GT(tab.zoom, 20);
    EXPECT_LT(tab.zoom, 40);
    // The scroll isn't carried out here: the command leaves it on the tab as a destination, made
    // of a page, a point on it and the place in the view where that point should land.
    ASSERT_TRUE(tab.pending_destination);
    EXPECT_EQ(tab.pending_destination->page, 0u);
    // The destination is a fraction of the page size: 72 / 612 is about 0.118 across and 72 / 792
    // about 0.091 down. The tolerance down, 0.015 * 792 or about 12 points, leaves room for the
    // gap between the margin and the tops of the letters.
    EXPECT_NEAR(*tab.pending_destination->x, 72.0 / 612, 0.01);  // the left margin
    EXPECT_NEAR(*tab.pending_destination->y, 72.0 / 792, 0.015);
    EXPECT_EQ(tab.pending_destination->in_view, (canvas::ScreenPoint{16, 28}));
}

TEST(FitVisible, BlankOrUnlaidPagesFallBackToFitWidth) {
    App app;
    const auto letter = engine::blank_pdf(612, 792, 1, app.engine.clock);
    ASSERT_TRUE(letter.has_value());
    open_bytes(app, {letter.value()->bytes().begin(), letter.value()->bytes().end()}, "blank.pdf");
    DocumentTab& blank = lay_out(app, 612);
    // Set to Manual first, so that finding FitWidth afterwards proves the command changed it.
    blank.fit_mode = FitMode::Manual;
    commands::execute(app, "view.fit_visible");
    EXPECT_EQ(blank.fit_mode, FitMode::FitWidth);
    EXPECT_FALSE(blank.pending_destination);

    open_bytes(app, engine::text_pages_pdf("ink", "x"), "x.pdf");
    // This page has ink, but lay_out isn't called, so the tab has no page rectangles to work from.
    DocumentTab& unlaid = canvas::tab_view_for(app, *app.active_tab).tab;
    unlaid.fit_mode = FitMode::Manual;
    commands::execute(app, "view.fit_visible");
    EXPECT_EQ(unlaid.fit_mode, FitMode::FitWidth);
    // Only two documents are open, so 99 matches none; the reason comes back as the return value.
    EXPECT_EQ(commands::fit_visible(app, 99), "no document");
}

// The count runs on its own thread while the dialog is shown; the totals come back to it.
class CommandJobs : public folionix::testing::DialogFrames {};

TEST_F(CommandJobs, WordCountRunsOnAWorkerAndReportsTheTotals) {
    open_bytes(app_, engine::text_pages_pdf("Hello, world!\n\nU.S.A. don't -", "wc"), "wc.pdf");
    commands::execute(app_, "file.word_count");
    ASSERT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::WordCount));
    // The deadline turns a result that never arrives into a failed assertion instead of an endless
    // loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!app_.tool_records.word_count.result && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(app_.tool_records.word_count.result);
    // There are two layers: the outer optional says the count has ended, the inner expected
    // whether it succeeded. Both must hold before the double dereference below.
    ASSERT_TRUE(*app_.tool_records.word_count.result) << app_.tool_records.word_count.result->error();
    const WordCountTotals& totals = **app_.tool_records.word_count.result;
    EXPECT_EQ(totals.words, 4u);  // Hello, world, U.S.A., don't; the dash is no word
    ASSERT_EQ(totals.pages.size(), 1u);
    EXPECT_EQ(totals.pages[0].page, 0u);
    EXPECT_EQ(totals.pages[0].words, 4u);
}

TEST(PageExport, ExportImageWritesAPngPerPageIntoThePickedFolder) {
    const auto dir = folionix::testing::unique_temp_path("folionix-export-png");
    std::filesystem::create_directories(dir / "out");
    // The script's single line answers the folder question, so the export writes into "out", which
    // already exists.
    std::ofstream(dir / "answers") << (dir / "out").string() << "\n";
    App app;
    // The file picker's thread wakes the window with its answer; the export's never does.
    std::atomic<int> wakes = 0;
    app.wake = [&wakes] {
        // Linux limits a thread name to 16 bytes with its terminator, and "folionix-export" is 15
        // characters, so it fits whole and can be compared exactly.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        if (std::string_view(name) == "folionix-export") ++wakes;
    };
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(dir / "answers");
    // 60 line breaks and "last" make 61 lines: 49 on the first page and 12 on the second, hence
    // the two pages asserted below.
    open_bytes(app, engine::text_pages_pdf(std::string(60, '\n') + "last", "r"), "Report.pdf");
    const std::uint64_t pages = shown_doc(app).page_count();
    ASSERT_EQ(pages, 2u);
    commands::execute(app, "export.image");
    ASSERT_EQ(app.dialog.id, static_cast<std::uint8_t>(Dialog::Export));
    tool_jobs::export_from_dialog(app);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t written = 0;
    // t is the time handed to each step and moves 0.01 a round, apart from the real clock that the
    // deadline uses.
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        testing::step(app, t);
        written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
            written += entry.path().extension() == ".png";
        // No running job could also mean that the export hasn't begun, so at least one written
        // file is required as well before the loop ends.
        if (!app.exports.job && written > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(written, pages) << app.status_text.value_or("");
    ASSERT_TRUE(app.status_text);
    EXPECT_EQ(*app.status_text, "Exported 2 images to " + (dir / "out").string());
    EXPECT_EQ(wakes.load(), 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> head(4);
        in.read(head.data(), 4);
        // A PNG file starts with one non-text byte followed by the letters "PNG", so the
        // comparison skips the first byte.
        EXPECT_EQ(std::string(head.data() + 1, 3), "PNG") << entry.path();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

// Save while a paragraph is still being retyped: the typed text is part of what is written.
TEST(CommitBeforeSave, TypedParagraphTextIsSavedNotDropped) {
    const auto path = folionix::testing::unique_temp_path("folionix-commit-before-save.pdf");
    // The file starts out with the same content as the open document, so a "Goodbye" found in it
    // later can only have come from the save.
    write_file(path, engine::text_pages_pdf("Hello there", "p"));
    App app;
    // The window installs the renderer's read-back check; the test reads the file back itself.
    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
    const std::uint64_t id = open_bytes(app, engine::text_pages_pdf("Hello there", "p"), "p.pdf");
    // The document was opened from bytes; giving it a path lets Save write there without asking
    // for a name.
    app.engine.find(id)->path = path.string();
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    canvas::EditState typing;
    // The text differs from initial, which makes this an edit with something to commit. The
    // rectangle is in PDF coordinates, measured from the bottom: its top of 720 lies 72 below the
    // page height of 792, where the first line sits.
    typing.initial = "Hello there";
    typing.text = "Goodbye there";
    typing.font_size = 11;
    typing.rect = {72, 700, 200, 720};
    view.text_edit = typing;

    commands::execute(app, "file.save");
    // Saving has to finish the edit first: the editor is closed, and the document no longer counts
    // as modified once the file is written.
    EXPECT_FALSE(view.text_edit);
    EXPECT_FALSE(app.engine.find(id)->modified) << app.status_text.value_or("");
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Opened as a second document with its own id, so the text checked comes from the disk and not
    // from the edited document in memory.
    const std::uint64_t reread = open_bytes(app, std::move(saved), "reread.pdf");
    EXPECT_NE(page_text(*app.engine.find(reread), 0).find("Goodbye"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::ui
