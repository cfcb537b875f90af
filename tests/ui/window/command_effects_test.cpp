/*
 * Runs the window's commands on an App and checks what they leave behind: the status line, the
 * script console, the shown page, the undo steps and files on disk. The documents are small PDFs,
 * largely built in memory, which are opened by the engine and installed as tabs. Some commands
 * take the tab's index and others the document's id, so tests often hold both. Work that goes on
 * in the background is taken up as frames are stepped, so those tests step until a result shows or
 * a deadline passes. File and folder choices come from a scripted picker that is given a prepared
 * answers file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "annot/comment_list.hpp"
#include "annot/edit/comment_style.hpp"
#include <fmt/format.h>

#include "codec/encode.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/page_objects.hpp"
#include "i18n/language.hpp"
#include "jobs/scripted_picker.hpp"
#include "support/temp_path.hpp"
#include "ui/commands/image_redaction.hpp"
#include "ui/files/copied_image_name.hpp"
#include "ui/window/commands/callback_edit.hpp"
#include "ui/window/commands/comment_defaults.hpp"
#include "ui/window/commands/image_copy_file.hpp"
#include "ui/window/commands/image_pickers.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/commands/script_runner.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/native/image_clipboard.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui {
namespace {

// Returns the document's id in the engine, which is not the tab's index: the first document opened
// is at tab 0 whatever its id is.
std::uint64_t open_fixture(App& app, const engine::testing::FixtureSpec& spec,
                           const std::string& name = "effects.pdf") {
    auto doc = engine::Engine::open(app.engine.open_options(), name, std::nullopt,
                                    engine::testing::build_fixture(spec), std::nullopt);
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

// --- Script effects ------------------------------------------------------------------------

TEST(ScriptEffects, MessagesRequestsAndTheLastAlert) {
    App app;
    engine::testing::FixtureSpec spec;
    spec.pages = 10;
    const std::uint64_t id = open_fixture(app, spec);
    engine::js::ScriptReport effects;
    effects.alerts = {"First", "Second"};
    effects.messages = {"printed line"};
    effects.errors = {"ReferenceError: x is not defined"};
    effects.effects.push_back({engine::js::ScriptEffect::Print{}});
    effects.effects.push_back({engine::js::ScriptEffect::Submit{"https://example.com/form"}});
    js::apply_script_effects(app, id, effects);
    EXPECT_EQ(app.dialog.id, static_cast<std::uint8_t>(settings::Dialog::Print));
    // The submit notice was shown and then replaced by the last alert; the history has both
    // alerts.
    EXPECT_EQ(app.status_text.value_or(""), "Second");
    // The size is unsigned, so with fewer than two entries the subtraction below would wrap round
    // to a huge index. Counting from the end also leaves room for the submit notice before the
    // alerts.
    ASSERT_GE(app.status_history.size(), 2u);
    EXPECT_EQ(app.status_history[app.status_history.size() - 2].text, "First");
    // Printed lines go in as they are and come before the errors, which get the "Error: " prefix.
    EXPECT_EQ(app.tool_dialogs.js_console.output,
              (std::vector<std::string>{"printed line",
                                        "Error: ReferenceError: x is not defined"}));

    // With no alert in the report nothing replaces the submit notice, so its full text can be read
    // from the status line.
    engine::js::ScriptReport submit;
    submit.effects.push_back({engine::js::ScriptEffect::Submit{"https://example.com/form"}});
    js::apply_script_effects(app, id, submit);
    EXPECT_EQ(app.status_text.value_or(""),
              "The form asks to be submitted to https://example.com/form; Quib Pro doesn't send "
              "form data. Save the document to keep your entries.");
}

// What a document's scripts asked for while it opened behind the current tab waits until its tab
// is shown.
TEST(ScriptEffects, ABackgroundDocumentKeepsItsEffectsUntilShown) {
    App app;
    const std::uint64_t behind = open_fixture(app, {}, "behind.pdf");
    open_fixture(app, {}, "front.pdf");
    ASSERT_EQ(app.active_tab, 1u);
    // The report is put on the document itself, the place take_script_effects reads, rather than
    // passed to a call as in the test above.
    app.engine.find(behind)->script_report.alerts = {"Welcome"};

    // The front tab is current and has no report of its own, so this call must neither show the
    // waiting alert nor empty the report that holds it.
    js::take_script_effects(app);
    EXPECT_FALSE(app.status_text);
    EXPECT_FALSE(app.engine.find(behind)->script_report.empty());

    app.active_tab = 0;
    js::take_script_effects(app);
    EXPECT_EQ(app.status_text.value_or(""), "Welcome");
    // Showing the effects also empties the report, so a later call finds nothing to show a second
    // time.
    EXPECT_TRUE(app.engine.find(behind)->script_report.empty());

    // A document added as the current tab acts on its opening scripts' effects at once.
    auto shown = engine::Engine::open(app.engine.open_options(), "shown.pdf", std::nullopt,
                                      engine::testing::build_fixture({}), std::nullopt);
    ASSERT_TRUE(shown);
    // The report is filled before the document becomes a tab, because adding it is what must show
    // the alert; take_script_effects is not called here.
    shown->script_report.alerts = {"Hello"};
    const std::uint64_t id = files::add_opened_document(app, "shown.pdf", std::nullopt, 0,
                                                        std::move(*shown), true);
    EXPECT_EQ(app.status_text.value_or(""), "Hello");
    EXPECT_TRUE(app.engine.find(id)->script_report.empty());
}

// Follows the page through both places that hold it, the tab's view and the App's tab entry, which
// have to agree after a jump.
TEST(ScriptEffects, GoToPageIsClampedAndKeepsTheHistory) {
    App app;
    engine::testing::FixtureSpec spec;
    spec.pages = 10;
    const std::uint64_t id = open_fixture(app, spec);
    DocumentTab& view = canvas::tab_view_for(app, 0).tab;
    const auto go = [&](std::uint64_t page) {
        engine::js::ScriptReport effects;
        effects.effects.push_back({engine::js::ScriptEffect::GoToPage{page}});
        js::apply_script_effects(app, id, effects);
    };
    // Ten pages have indices 0 to 9, so a request for 50 ends at 9. The history records the page
    // that was left, 0, not the one reached.
    go(50);
    EXPECT_EQ(view.current_page, 9u);
    EXPECT_EQ(app.tabs[0].current_page, 9u);
    EXPECT_EQ(view.back_history, (std::vector<std::uint64_t>{0}));
    // The page already shown adds nothing to the history but is shown from its top again.
    view.pending_scroll.reset();
    // The pending scroll was cleared just before, so the one found afterwards can come only from
    // this call.
    go(9);
    EXPECT_EQ(view.back_history, (std::vector<std::uint64_t>{0}));
    EXPECT_TRUE(view.pending_scroll);
    // A document no tab shows moves no view.
    engine::js::ScriptReport elsewhere;
    // Page 2 exists in the open document, so nothing but the unknown id can keep the view on page
    // 9.
    elsewhere.effects.push_back({engine::js::ScriptEffect::GoToPage{2}});
    js::apply_script_effects(app, id + 100, elsewhere);
    EXPECT_EQ(view.current_page, 9u);
}

TEST(ScriptEffects, TheTimeOutNoticeIsShownOncePerTab) {
    App app;
    const std::uint64_t id = open_fixture(app, {});
    app.engine.find(id)->scripts_timed_out = true;
    // The report is empty: the notice comes from the document's own flag, not from anything the
    // report says.
    js::apply_script_effects(app, id, {});
    EXPECT_EQ(app.status_text.value_or(""),
              "This form's scripts are turned off because one ran too long. Reopen the document "
              "to run them again.");
    // Clearing the line makes a repeat visible, as a second notice with the same words would
    // otherwise look like the first one still standing.
    app.status_text.reset();
    js::apply_script_effects(app, id, {});
    EXPECT_FALSE(app.status_text);
}

// A script stopped by a limit is told on the status line before its alerts: the last alert
// stays shown and the history keeps the notice; the console holds the engine's words.
TEST(ScriptEffects, AScriptStoppedByALimitIsANoticeBeforeItsAlerts) {
    const struct {
        const char* error;
        const char* notice;
    } cases[] = {
        {"the script ran out of memory", "A script of this form ran out of memory and was stopped."},
        {"the script looped too many times",
         "A script of this form looped too many times and was stopped."},
    };
    for (const auto& c : cases) {
        // A new App for each case starts with an empty console, so the output compared below holds
        // this case's error alone.
        App app;
        const std::uint64_t id = open_fixture(app, {});
        engine::js::ScriptReport effects;
        effects.alerts = {"Welcome"};
        effects.errors = {c.error};
        js::apply_script_effects(app, id, effects);
        EXPECT_EQ(app.status_text.value_or(""), "Welcome") << c.error;
        ASSERT_GE(app.status_history.size(), 2u);
        EXPECT_EQ(app.status_history[app.status_history.size() - 2].text, c.notice);
        EXPECT_EQ(app.tool_dialogs.js_console.output,
                  (std::vector<std::string>{std::string("Error: ") + c.error}));
    }
}

// A field's script runs on the document as the user sees it: an edit queued on the page goes in
// first.
TEST(FieldScript, QueuedEditGoesInBeforeTheScriptRuns) {
    App app;
    engine::testing::FixtureSpec spec;
    spec.pages = 2;
    spec.form_field = true;
    const std::uint64_t id = open_fixture(app, spec);
    ASSERT_FALSE(app.tabs.empty());
    const engine::OpenDocument* doc = app.engine.find(id);
    ASSERT_NE(doc, nullptr);
    // Duplicating page 0 turns two pages into three. The script reports the page count it sees, so
    // "3" shows that the edit went in first, where "2" would mean the script ran on the old
    // document.
    canvas::tab_view_for(app, 0).tab.pending_operation =
        engine::EditOp{engine::EditOp::DuplicatePages{std::nullopt, {0}}};
    js::run_field_script(app, id, "name", "app.alert(String(this.numPages))");
    // The queued edit must be taken out once applied, or it could go in again and add a fourth
    // page.
    EXPECT_FALSE(canvas::tab_view_for(app, 0).tab.pending_operation);
    EXPECT_EQ(app.status_text.value_or(""), "3");
}

// The console's Run through a stand-in script host that records what it was asked to run.
struct ConsoleHost {
    std::vector<std::string> scripts;
    // Returned for every run until a test sets another one: either the outcome of a script that
    // ran, whose value may itself be an error, or the reason the host could not run it.
    std::expected<js::ScriptRun, std::string> answer;

    // The runner holds a pointer to this host, so the host has to stay alive and in place for as
    // long as the App may run scripts.
    js::ScriptRunner runner() {
        return [this](std::uint64_t, std::string_view script) {
            scripts.emplace_back(script);
            return answer;
        };
    }
};

// Goes through the ways a console run can end, in one console, so the output grows from step to
// step and later checks depend on the earlier runs.
TEST(ScriptConsole, RunEchoesTrimmedRunsAsTypedAndAppliesTheEffects) {
    App app;
    engine::testing::FixtureSpec spec;
    spec.pages = 3;
    open_fixture(app, spec);
    ConsoleHost host;
    app.run_script = host.runner();
    dialogs::JsConsole& console = app.tool_dialogs.js_console;

    // Spaces, tabs and line breaks alone count as no input.
    console.input = "   \n\t ";
    js::run_console_input(app);
    EXPECT_TRUE(console.output.empty());  // not even echoed
    EXPECT_TRUE(host.scripts.empty());

    js::ScriptRun run;
    run.value = "42";
    run.effects.messages = {"printed"};
    run.effects.alerts = {"Hello"};
    run.effects.errors = {"dropped: a console run reports only its own error"};
    run.effects.effects.push_back({engine::js::ScriptEffect::GoToPage{2}});
    host.answer = run;
    // The two leading spaces tell the forms apart: the host gets the text with them, while the
    // echo reads "> 6 * 7" without them.
    console.input = "  6 * 7";
    js::run_console_input(app);
    EXPECT_EQ(host.scripts, (std::vector<std::string>{"  6 * 7"}));
    // The order is the echo, what the script printed, then its value. The entry in the report's
    // error list does not appear.
    EXPECT_EQ(console.output, (std::vector<std::string>{"> 6 * 7", "printed", "42"}));
    EXPECT_EQ(app.tabs[0].current_page, 2u);
    EXPECT_EQ(app.status_text.value_or(""), "Hello");

    // The script's own error, then the engine refusing to run it at all.
    host.answer = js::ScriptRun{"TypeError: x is undefined", std::nullopt, {}};
    // The input is set once but echoed by all three runs that follow, so a run that fails leaves
    // the text in the input.
    console.input = "x.y";
    js::run_console_input(app);
    host.answer = std::unexpected(std::string("the script host stopped"));
    js::run_console_input(app);
    app.engine.javascript_off = true;
    js::run_console_input(app);
    // The first three lines belong to the successful run checked above; the rest are three pairs
    // of an echo and an error.
    EXPECT_EQ(std::vector<std::string>(console.output.begin() + 3, console.output.end()),
              (std::vector<std::string>{"> x.y", "Error: TypeError: x is undefined", "> x.y",
                                        "Error: the script host stopped", "> x.y",
                                        "Error: JavaScript is turned off (Preferences ▸ JavaScript)"}));
    // The three are "6 * 7" and "x.y" twice. The last run stopped at the setting before it came to
    // the host.
    EXPECT_EQ(host.scripts.size(), 3u);  // scripts turned off never reach the host
}

// No runner is given to the App, and the run must notice this by itself: the input is still echoed
// and the missing host is reported like any other error.
TEST(ScriptConsole, WithoutAScriptHostTheRunSaysSo) {
    App app;
    open_fixture(app, {});
    app.tool_dialogs.js_console.input = "1";
    js::run_console_input(app);
    EXPECT_EQ(app.tool_dialogs.js_console.output,
              (std::vector<std::string>{"> 1",
                                        "Error: the script host is not set up"}));
}

// --- Comment style defaults and attachment comments ----------------------------------------

settings::CommentStyle tool_style(const App& app, settings::CommentToolKind tool) {
    // Returns a copy of the tool's first style. A tool without one marks the test as failed and
    // yields an empty style, so the caller's own checks still run.
    for (const auto& style : app.settings.comment_styles)
        if (style.tool == tool) return style;
    ADD_FAILURE() << "no style";
    return {};
}

TEST(CommentDefaults, ACommentsLookBecomesItsToolsDefault) {
    App app;
    app.settings.comment_styles = settings::default_comment_styles();
    const std::uint64_t id = open_fixture(app, {});
    engine::NewComment square;
    square.page = 0;
    square.style.colour = engine::Colour{0, 0, 1};
    // Both this opacity and the width below lie outside what a tool's default may hold. They are
    // stored as 0.1 and 12, while the colour is taken over as it is.
    square.style.opacity = 0.05;
    square.style.width = 20;
    square.geometry = engine::comment_tool::Rectangle{{100, 100, 200, 200}};
    ASSERT_TRUE(app.engine.apply_change(id, engine::EditOp{engine::EditOp::AddComment{square}}));

    comments::make_style_default(app, 0, 0);
    EXPECT_EQ(app.status_text.value_or(""), "New rectangle comments will look like this one");
    const auto stored = tool_style(app, settings::CommentToolKind::Square);
    EXPECT_EQ(stored.color, (settings::Rgb{0, 0, 1}));
    EXPECT_DOUBLE_EQ(stored.opacity, 0.1);
    EXPECT_DOUBLE_EQ(stored.width, 12);

    // The message names the tool as its button does, lower-cased inside the sentence.
    engine::NewComment note;
    note.page = 0;
    note.geometry = engine::comment_tool::StickyNote{{300, 300}, 1};
    ASSERT_TRUE(app.engine.apply_change(id, engine::EditOp{engine::EditOp::AddComment{note}}));
    // The last number picks the comment on the page in the order of adding: 0 is the rectangle, 1
    // this note, and 7 below matches none.
    comments::make_style_default(app, 0, 1);
    EXPECT_EQ(app.status_text.value_or(""),
              "New add a sticky note comments will look like this one");

    // A comment that isn't there changes nothing and says nothing.
    app.status_text.reset();
    comments::make_style_default(app, 0, 7);
    EXPECT_FALSE(app.status_text);
}

TEST(CommentDefaults, AttachmentCommentsTakeTheAttachToolsStyle) {
    App app;
    app.settings.comment_styles = settings::default_comment_styles();
    // Only the Attach tool gets this green, so finding it on the new comment shows which tool's
    // style was used.
    for (auto& style : app.settings.comment_styles)
        if (style.tool == settings::CommentToolKind::Attach) style.color = {0, 0.5, 0};
    const std::uint64_t id = open_fixture(app, {});
    // The view starts in a comment tool, so the return to Select checked at the end is a real
    // change.
    app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Comment, 17, 0};
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::vector<std::uint8_t>{'h', 'i'});
    ASSERT_TRUE(comments::add_attachment_comment(app, 0, {72, 700}, "notes.txt", bytes, WaitCard{}));
    const auto listed = annot::list_comments(*app.engine.find(id)->document);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].subtype, "FileAttachment");
    // The look is read back from the document, not from the settings, so it shows what was
    // written. Entry 1 of the colour is its green part, compared with a small tolerance.
    const auto look = annot::comment_style(*app.engine.find(id)->document, 0, listed[0].index);
    ASSERT_TRUE(look && look->colour);
    EXPECT_NEAR((*look->colour)[1], 0.5, 1e-3);
    // Used once: the view goes back to selecting.
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::Select);
}

// --- Copy Image in Original Format ---------------------------------------------------------

TEST(CopiedImageFile, TheFolderKeepsOnlyTheNewestCopy) {
    const auto dir = folionix::testing::unique_temp_path("folionix-copied-images");
    const auto folder = dir / "Clipboard";
    // A folder with a name like a copied image's, to show that the cleaning removes files and
    // leaves folders alone.
    std::filesystem::create_directories(folder / "z p1 img1.png");
    // The first two names have the page and image numbers of a copied image and are removed. The
    // third lacks them and has to survive.
    for (const char* name : {"x p1 img1.jpg", "y p9 img12.png", "notes.txt"})
        std::ofstream(folder / name) << "old";
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    auto stored = clipboard::store_copied_file(folder, "Q3 report.final p1 img1.jpg", bytes);
    ASSERT_TRUE(stored) << stored.error();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before comparing. Capitals
    // sort before small letters, which puts "Q3" first.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Q3 report.final p1 img1.jpg", "notes.txt",
                                              "z p1 img1.png"}));
    std::ifstream in(*stored, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);

    // Refusals, each before anything is written.
    const auto fresh = dir / "never";
    // The ending gif is refused, and the name is checked before the folder is made, so `fresh`
    // must still not exist afterwards.
    EXPECT_EQ(clipboard::store_copied_file(fresh, "a p1 img1.gif", bytes).error(),
              "the file name is not valid");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(clipboard::store_copied_file(std::nullopt, "a p1 img1.png", bytes).error(),
              "there is no folder for the copied file");
    // The link leads to a real folder and is still refused: what counts is the entry itself, not
    // what it points to.
    std::filesystem::create_symlink(folder, dir / "link");
    EXPECT_EQ(clipboard::store_copied_file(dir / "link", "a p1 img1.png", bytes).error(),
              (dir / "link").string() + " is not a folder");
    // Shown in the interface's language like the other refusals, the path filled in after.
    static const i18n::Language test_language{
        "xx", "xx", "\t{path} is not a folder\t{path} ist kein Ordner\n", i18n::plural_one_other,
        false};
    // The language is shared by the whole process, so English is set again right after the call,
    // before anything is compared.
    i18n::set_current_language(test_language);
    const auto translated = clipboard::store_copied_file(dir / "link", "a p1 img1.png", bytes);
    i18n::set_current_language(i18n::english());
    EXPECT_EQ(translated.error(), (dir / "link").string() + " ist kein Ordner");
    std::filesystem::remove_all(dir);
}

// One page showing one JPEG picture stored as it is (DCTDecode), as scanners write them.
cos::SharedBuffer jpeg_page(const std::vector<std::uint8_t>& jpeg, std::int64_t w, std::int64_t h) {
    using engine::testing::dict;
    // The size passed in is written to the image dictionary and the page alike and is not compared
    // with the JPEG, so a caller can claim a size the data does not have.
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId image = doc.add_object(cos::Stream::make(
        dict({{"Type", cos::Object::name("XObject")}, {"Subtype", cos::Object::name("Image")},
              {"Width", w}, {"Height", h}, {"ColorSpace", cos::Object::name("DeviceRGB")},
              {"BitsPerComponent", std::int64_t{8}}, {"Filter", cos::Object::name("DCTDecode")}}),
        cos::Bytes(jpeg.begin(), jpeg.end())));
    // An image is drawn into a unit square, and the matrix stretches it to w by h points so that
    // it fills the page. For 16 by 8 the content is "q 16 0 0 8 0 0 cm /Im0 Do Q".
    const std::string drawing = fmt::format("q {} 0 0 {} 0 0 cm /Im0 Do Q", w, h);
    const cos::ObjectId content =
        doc.add_object(cos::Stream::make({}, cos::Bytes(drawing.begin(), drawing.end())));
    const cos::ObjectId page = doc.add_object(
        dict({{"Type", cos::Object::name("Page")}, {"Parent", cos::ObjectId{1, 0}},
              {"MediaBox", cos::Array{0, 0, w, h}},
              {"Resources", dict({{"XObject", dict({{"Im0", image}})}})}, {"Contents", content}}));
    // Objects 1 and 2 become the page tree and the catalog. The page above already names object 1
    // as its parent, so these numbers have to stay in step.
    doc.replace_object(1, 0, dict({{"Type", cos::Object::name("Pages")}, {"Kids", cos::Array{page}},
                                   {"Count", std::int64_t{1}}}));
    doc.replace_object(2, 0, dict({{"Type", cos::Object::name("Catalog")},
                                   {"Pages", cos::ObjectId{1, 0}}}));
    auto bytes = doc.write_full(cos::SaveOptions{});
    // A failed write gives an empty buffer and no message here; the callers check whether the
    // document opened.
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

TEST(CopiedImageFile, JpegPicturesKeepTheirOwnBytes) {
    std::vector<std::uint8_t> rgba(16 * 8 * 4, 128);
    auto jpeg = codec::encode_jpeg(16, 8, rgba, 80, 72);
    auto png = codec::encode_png(16, 8, rgba, 0);
    ASSERT_TRUE(jpeg && png);
    const engine::ImageInput input{"photo.png", engine::share_bytes(*png)};
    // This document holds the picture as pdf_from_images stores a PNG, and its export is expected
    // to be a PNG too. The other document keeps the JPEG stream, which has to come out byte for
    // byte.
    auto png_pdf = engine::pdf_from_images(std::span(&input, 1), std::nullopt, engine::Clock{});
    ASSERT_TRUE(png_pdf);
    for (const bool as_jpeg : {true, false}) {
        App app;
        auto doc = engine::Engine::open(app.engine.open_options(), "photo.pdf", std::nullopt,
                                        as_jpeg ? jpeg_page(*jpeg, 16, 8) : *png_pdf,
                                        std::nullopt);
        ASSERT_TRUE(doc);
        const std::uint64_t id = app.install_document(std::move(*doc));
        auto exported = clipboard::export_image(*app.engine.find(id), 0, 0);
        ASSERT_TRUE(exported) << exported.error();
        EXPECT_EQ(exported->extension, as_jpeg ? "jpg" : "png");
        if (as_jpeg) {
            EXPECT_EQ(exported->bytes, *jpeg);  // neither decoded nor encoded again
        }
        // Pages and images are indexed from zero but named from one, so index 1 on page 0 is
        // reported as image 2 of page 1.
        EXPECT_EQ(clipboard::export_image(*app.engine.find(id), 0, 1).error(),
                  "page 1 has no image 2");
    }
    // In the list of file addresses a space becomes %20, the slashes stay, and each line ends with
    // a carriage return and a line feed.
    const std::filesystem::path paths[] = {"/tmp/a b/Q3 report p1 img1.jpg"};
    EXPECT_EQ(file_uri_list(paths), "file:///tmp/a%20b/Q3%20report%20p1%20img1.jpg\r\n");
}

// Copy Image takes the picture's own pixels: a picture drawn smaller or larger on the page still
// comes out at its own size and in its own colours.
TEST(CopyImage, ThePicturesOwnPixelsAtItsOwnSize) {
    std::vector<std::uint8_t> rgba(5 * 3 * 4);
    // Gives the bytes varied values, so swapped channels or shifted rows would show. The product
    // wraps at 256: byte 37 is 259, stored as 3.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    // Every fourth byte from index 3 is a pixel's alpha. All pixels are made opaque, so no
    // blending or loss of hidden colour can alter the comparison.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    auto png = codec::encode_png(5, 3, rgba, 0);
    ASSERT_TRUE(png);
    const engine::ImageInput input{"tiny.png", engine::share_bytes(*png)};
    auto pdf = engine::pdf_from_images(std::span(&input, 1), std::nullopt, engine::Clock{});
    ASSERT_TRUE(pdf);
    App app;
    auto doc = engine::Engine::open(app.engine.open_options(), "tiny.pdf", std::nullopt, *pdf,
                                    std::nullopt);
    ASSERT_TRUE(doc);
    const std::uint64_t id = app.install_document(std::move(*doc));
    auto pixels = clipboard::image_pixels(*app.engine.find(id), 0, 0);
    ASSERT_TRUE(pixels) << pixels.error();
    EXPECT_EQ(pixels->width, 5u);
    EXPECT_EQ(pixels->height, 3u);
    // Comparing all 60 bytes rules out scaling and a change of colour together; the sizes alone
    // would not show the latter.
    EXPECT_EQ(pixels->pixels, rgba);
    EXPECT_EQ(clipboard::image_pixels(*app.engine.find(id), 0, 1).error(), "page 1 has no image 2");
}

// Save Image As asks for a folder only: the picture is written there under its fixed name, as
// its own bytes, and a file of that name already there stays.
TEST(SaveImageAs, WritesThePicturesOwnFileIntoThePickedFolder) {
    std::vector<std::uint8_t> rgba(16 * 8 * 4, 90);
    auto jpeg = codec::encode_jpeg(16, 8, rgba, 80, 72);
    ASSERT_TRUE(jpeg);
    const auto dir = folionix::testing::unique_temp_path("folionix-save-image");
    std::filesystem::create_directories(dir / "out");
    // Takes the name the picture would get, with content that is no picture, so overwriting it
    // would be noticed.
    std::ofstream(dir / "out" / "Image page 1 #1.jpg") << "keep";
    // The one answer in the file is a folder, since the command asks for no file name.
    std::ofstream(dir / "answers") << (dir / "out").string() << "\n";
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(dir / "answers");
    auto doc = engine::Engine::open(app.engine.open_options(), "photo.pdf", std::nullopt,
                                    jpeg_page(*jpeg, 16, 8), std::nullopt);
    ASSERT_TRUE(doc);
    app.install_document(std::move(*doc));

    clipboard::save_image_as(app, 0, 0);
    // The file is written while frames go by, so the test steps frames until the status line
    // reports the result.
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
    EXPECT_EQ(app.status_text, "Wrote 1 file to " + (dir / "out").string());
    std::ifstream kept(dir / "out" / "Image page 1 #1.jpg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    // The number goes before the ending, so the new file is still a .jpg beside the one that was
    // kept.
    std::ifstream saved(dir / "out" / "Image page 1 #1 (2).jpg", std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(saved), {}), *jpeg);
    std::filesystem::remove_all(dir);
}

// A picture with no file of its own the program can write (JPEG 2000 here) is refused by both
// file actions, never stood in for by a PNG of the page's drawing; the picker is not asked.
TEST(CopiedImageFile, APictureWithoutAWritableFileIsRefused) {
    // The path is relative, so it depends on the directory the tests are run from. A file that
    // isn't found reads as no bytes, which the check below turns into a failure.
    std::ifstream in("../shared/corpus/filters/jpx.pdf", std::ios::binary);
    const cos::Bytes pdf{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(pdf.empty());
    struct Case {
        const char* name;
        // Both actions take the tab, the page and the image, so one table can hold them as plain
        // function pointers.
        void (*act)(AppCore&, std::uint64_t, std::uint64_t);
        const char* status;
    };
    const Case cases[] = {
        {"Copy Image in Original Format", clipboard::copy_image_as_file,
         "Couldn't copy the image: JPEG 2000 images can't be exported yet"},
        {"Save Image As", clipboard::save_image_as,
         "Couldn't save the image: JPEG 2000 images can't be exported yet"},
    };
    for (const Case& c : cases) {
        App app;
        auto doc = engine::Engine::open(app.engine.open_options(), "jpx.pdf", std::nullopt,
                                        cos::make_buffer(cos::Bytes(pdf)), std::nullopt);
        ASSERT_TRUE(doc) << c.name;
        app.install_document(std::move(*doc));
        c.act(app, 0, 0);
        // No frame is stepped before this check, so the refusal has to be on the status line by
        // the time the action returns.
        EXPECT_EQ(app.status_text, c.status) << c.name;
    }
}

// 8001 × 8000 is 64,008,000 pixels, one column more than the 64,000,000 of an 8000 × 8000 picture,
// so the case lies just over the limit.
TEST(CopyImage, APictureAbove64MegapixelsIsRefusedBeforeDecoding) {
    std::vector<std::uint8_t> rgba(16 * 8 * 4, 90);
    auto jpeg = codec::encode_jpeg(16, 8, rgba, 80, 72);
    ASSERT_TRUE(jpeg);
    App app;
    // The dictionary claims 8001 × 8000 pixels over a 16 × 8 JPEG: only the claim is read.
    auto doc = engine::Engine::open(app.engine.open_options(), "claim.pdf", std::nullopt,
                                    jpeg_page(*jpeg, 8001, 8000), std::nullopt);
    ASSERT_TRUE(doc);
    const std::uint64_t id = app.install_document(std::move(*doc));
    EXPECT_EQ(clipboard::image_pixels(*app.engine.find(id), 0, 0).error(),
              "the image is too large to copy (8001 \u00D7 8000 pixels); use Save Image As");
}

// Redact Image marks the picture's corners upper left, upper right, lower left, lower right,
// whichever way round its rectangle is given; a coordinate that is not a number gives way.
TEST(ImageRedactionQuad, CornersComeInReadingOrder) {
    // In the last case the left edge is not a number and the right edge, 100, is used for both
    // sides. The quad then has no width but still holds only real numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        engine::Rect rect;
        engine::Quad quad;
    } cases[] = {
        {{50, 700, 100, 800}, {50, 800, 100, 800, 50, 700, 100, 700}},
        {{100, 700, 50, 800}, {50, 800, 100, 800, 50, 700, 100, 700}},
        {{100, 800, 50, 700}, {50, 800, 100, 800, 50, 700, 100, 700}},
        {{nan, 700, 100, 800}, {100, 800, 100, 800, 100, 700, 100, 700}},
    };
    for (const auto& c : cases) EXPECT_EQ(commands::image_redaction_quad(c.rect), c.quad);
}

// --- Image pickers ---------------------------------------------------------------------------

void write_png(const std::filesystem::path& path, std::uint32_t side, std::uint8_t red) {
    // Widening the side first makes the product a size_t, so it isn't cut off at 32 bits. All
    // channels start at 255 and red is then set in each pixel: with 200 a pixel is 200, 255, 255,
    // 255.
    std::vector<std::uint8_t> rgba(std::size_t{side} * side * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
    auto png = codec::encode_png(side, side, rgba, 0);
    ASSERT_TRUE(png);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

// Steps frames until the newest undo step has this name, or ten seconds have passed.
bool newest_step_is(App& app, std::uint64_t id, std::string_view label) {
    // The limit is measured on the real clock, while `t` is the time the frames are told. The
    // short sleep between frames gives background work a chance to finish.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        testing::step(app, t);
        const engine::OpenDocument* doc = app.engine.find(id);
        // The document is looked up anew for each frame, and the undo list is tested for being
        // empty first, because back() on an empty list is undefined.
        if (doc != nullptr && !doc->undo.empty() && doc->undo.back().label == label) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Uses one document for three picks in a row, each building on the one before: a picture is added,
// replaced, and then kept when the third file can't be read.
TEST(ImagePickers, AnAddedPictureIsSelectedAndCanBeReplacedInPlace) {
    const auto dir = folionix::testing::unique_temp_path("folionix-image-pickers");
    std::filesystem::create_directories(dir);
    write_png(dir / "first.png", 4, 200);
    write_png(dir / "second.png", 2, 10);
    // One answer for each pick, in the order they are used. The third names a file that was never
    // written.
    std::ofstream(dir / "answers") << (dir / "first.png").string() << "\n"
                                   << (dir / "second.png").string() << "\n"
                                   << (dir / "gone.png").string() << "\n";
    App app;
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(dir / "answers");
    // Without a tab there is no page to put it on.
    EXPECT_FALSE(editing::add_image_to_page(
        app, "first.png", std::make_shared<const std::vector<std::uint8_t>>()));
    const std::uint64_t id = open_fixture(app, {});

    pickers::pick_image_to_add(app);
    ASSERT_TRUE(newest_step_is(app, id, "Add image")) << app.status_text.value_or("");
    // Adding the picture also switches to the tool that edits items on the page and selects the
    // new one, here item 0 of page 0.
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::EditText);
    EXPECT_EQ(canvas::tab_view_for(app, 0).tab.tools.text_boxes.selected,
              (std::optional<std::pair<std::uint64_t, std::uint64_t>>{{0, 0}}));

    pickers::pick_item_replacement(app, 0, 0);
    ASSERT_TRUE(newest_step_is(app, id, "Replace image")) << app.status_text.value_or("");
    // Still one item, now showing the 2 × 2 picture.
    const auto items = engine::added_items_on_page(*app.engine.find(id), 0);
    ASSERT_EQ(items.size(), 1u);
    // The item has to be a picture still, not merely an item in the same place.
    const auto* picture = std::get_if<edit::AddedPicture>(&items[0].item);
    ASSERT_TRUE(picture);
    const cos::SharedObject image = app.engine.find(id)->document->get_object(picture->image.number);
    ASSERT_TRUE(image && image->as_stream());
    // The first picture is 4 pixels wide and the second 2, so the width tells which of them the
    // page shows.
    EXPECT_EQ(image->as_stream()->dict.get("Width")->as_whole_number(), 2);

    // A picked file that can't be read makes no edit.
    const std::size_t steps = app.engine.find(id)->undo.size();
    pickers::pick_item_replacement(app, 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (double t = 20; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        testing::step(app, t);
        // The loop stops at any read failure; the check after it then asks for the full path, so a
        // message about another file would fail.
        if (app.status_text.value_or("").starts_with("Couldn't read ")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(app.status_text.value_or("").starts_with("Couldn't read " + (dir / "gone.png").string()))
        << app.status_text.value_or("");
    // Counting the steps shows that the failed pick added no edit, not even one with another name.
    EXPECT_EQ(app.engine.find(id)->undo.size(), steps);
    std::filesystem::remove_all(dir);
}

// --- Quick size reduction -------------------------------------------------------------------

TEST(QuickReduction, SignedDocumentsAreNotRewritten) {
    // The refusal is there as soon as the command returns: no frame is stepped, and no job may
    // have been started that would rewrite the file.
    App app;
    engine::testing::FixtureSpec spec;
    spec.signed_field = true;
    open_fixture(app, spec, "signed.pdf");
    run_window_command(app, "optimize.reduce");
    EXPECT_EQ(app.status_text.value_or(""),
              "Couldn't optimize the file: this document is signed: rewriting it would invalidate "
              "its signatures (save it incrementally instead)");
    EXPECT_FALSE(app.tool_records.optimize_job);
}

TEST(QuickReduction, ACopyThatIsNotSmallerIsNotOffered) {
    App app;
    open_fixture(app, {}, "tiny.pdf");
    run_window_command(app, "optimize.reduce");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        testing::step(app, t);
        // The job's record goes away when the work is over. If that takes longer than ten seconds
        // the loop just ends, and the check of the message fails.
        if (!app.tool_records.optimize_job) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The text after the bracket depends on the file, so only the beginning is compared.
    EXPECT_TRUE(app.status_text.value_or("").starts_with(
        "This file is already as small as it can be made ("))
        << app.status_text.value_or("");
    // The busy flag must be down again even though the job ended without offering a copy.
    EXPECT_FALSE(app.dialogs.busy->load());
}

}  // namespace
}  // namespace folionix::ui
