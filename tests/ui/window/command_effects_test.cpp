#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "annot/comment_list.hpp"
#include "annot/edit/comment_style.hpp"
#include <fmt/format.h>

#include "codec/encode.hpp"
#include "engine/output/images_pdf.hpp"
#include "support/temp_path.hpp"
#include "ui/files/copied_image_name.hpp"
#include "ui/window/commands/comment_defaults.hpp"
#include "ui/window/commands/image_copy_file.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/document_view.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/image_clipboard.hpp"
#include "ui/window/tab_view.hpp"
#include "ui/window/window_commands.hpp"

namespace folionix::ui {
namespace {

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
    // The submit notice was shown and then replaced by the last alert.
    EXPECT_EQ(app.status_text.value_or(""), "Second");
    EXPECT_EQ(app.tool_dialogs.js_console.output,
              (std::vector<std::string>{"printed line",
                                        "Error: ReferenceError: x is not defined"}));

    engine::js::ScriptReport submit;
    submit.effects.push_back({engine::js::ScriptEffect::Submit{"https://example.com/form"}});
    js::apply_script_effects(app, id, submit);
    EXPECT_EQ(app.status_text.value_or(""),
              "The form asks to be submitted to https://example.com/form; Folionix doesn't send "
              "form data. Save the document to keep your entries.");
}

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
    go(50);
    EXPECT_EQ(view.current_page, 9u);
    EXPECT_EQ(app.tabs[0].current_page, 9u);
    EXPECT_EQ(view.back_history, (std::vector<std::uint64_t>{0}));
    // The page already shown adds nothing to the history but is shown from its top again.
    view.pending_scroll.reset();
    go(9);
    EXPECT_EQ(view.back_history, (std::vector<std::uint64_t>{0}));
    EXPECT_TRUE(view.pending_scroll);
    // A document no tab shows moves no view.
    engine::js::ScriptReport elsewhere;
    elsewhere.effects.push_back({engine::js::ScriptEffect::GoToPage{2}});
    js::apply_script_effects(app, id + 100, elsewhere);
    EXPECT_EQ(view.current_page, 9u);
}

// --- Comment style defaults and attachment comments ----------------------------------------

settings::CommentStyle tool_style(const App& app, settings::CommentToolKind tool) {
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

    // A comment that isn't there changes nothing and says nothing.
    app.status_text.reset();
    comments::make_style_default(app, 0, 7);
    EXPECT_FALSE(app.status_text);
}

TEST(CommentDefaults, AttachmentCommentsTakeTheAttachToolsStyle) {
    App app;
    app.settings.comment_styles = settings::default_comment_styles();
    for (auto& style : app.settings.comment_styles)
        if (style.tool == settings::CommentToolKind::Attach) style.color = {0, 0.5, 0};
    const std::uint64_t id = open_fixture(app, {});
    app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Comment, 17, 0};
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::vector<std::uint8_t>{'h', 'i'});
    ASSERT_TRUE(comments::add_attachment_comment(app, 0, {72, 700}, "notes.txt", bytes));
    const auto listed = annot::list_comments(*app.engine.find(id)->document);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].subtype, "FileAttachment");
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
    std::filesystem::create_directories(folder / "z p1 img1.png");
    for (const char* name : {"x p1 img1.jpg", "y p9 img12.png", "notes.txt"})
        std::ofstream(folder / name) << "old";
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    auto stored = clipboard::store_copied_file(folder, "Q3 report.final p1 img1.jpg", bytes);
    ASSERT_TRUE(stored) << stored.error();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Q3 report.final p1 img1.jpg", "notes.txt",
                                              "z p1 img1.png"}));
    std::ifstream in(*stored, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);

    // Refusals, each before anything is written.
    const auto fresh = dir / "never";
    EXPECT_EQ(clipboard::store_copied_file(fresh, "a p1 img1.gif", bytes).error(),
              "the file name is not valid");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(clipboard::store_copied_file(std::nullopt, "a p1 img1.png", bytes).error(),
              "there is no folder for the copied file");
    std::filesystem::create_symlink(folder, dir / "link");
    EXPECT_EQ(clipboard::store_copied_file(dir / "link", "a p1 img1.png", bytes).error(),
              (dir / "link").string() + " is not a folder");
    std::filesystem::remove_all(dir);
}

// One page showing one JPEG picture stored as it is (DCTDecode), as scanners write them.
cos::SharedBuffer jpeg_page(const std::vector<std::uint8_t>& jpeg, std::int64_t w, std::int64_t h) {
    using engine::testing::dict;
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId image = doc.add_object(cos::Stream::make(
        dict({{"Type", cos::Object::name("XObject")}, {"Subtype", cos::Object::name("Image")},
              {"Width", w}, {"Height", h}, {"ColorSpace", cos::Object::name("DeviceRGB")},
              {"BitsPerComponent", std::int64_t{8}}, {"Filter", cos::Object::name("DCTDecode")}}),
        cos::Bytes(jpeg.begin(), jpeg.end())));
    const std::string drawing = fmt::format("q {} 0 0 {} 0 0 cm /Im0 Do Q", w, h);
    const cos::ObjectId content =
        doc.add_object(cos::Stream::make({}, cos::Bytes(drawing.begin(), drawing.end())));
    const cos::ObjectId page = doc.add_object(
        dict({{"Type", cos::Object::name("Page")}, {"Parent", cos::ObjectId{1, 0}},
              {"MediaBox", cos::Array{0, 0, w, h}},
              {"Resources", dict({{"XObject", dict({{"Im0", image}})}})}, {"Contents", content}}));
    doc.replace_object(1, 0, dict({{"Type", cos::Object::name("Pages")}, {"Kids", cos::Array{page}},
                                   {"Count", std::int64_t{1}}}));
    doc.replace_object(2, 0, dict({{"Type", cos::Object::name("Catalog")},
                                   {"Pages", cos::ObjectId{1, 0}}}));
    auto bytes = doc.write_full(cos::SaveOptions{});
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

TEST(CopiedImageFile, JpegPicturesKeepTheirOwnBytes) {
    std::vector<std::uint8_t> rgba(16 * 8 * 4, 128);
    auto jpeg = codec::encode_jpeg(16, 8, rgba, 80, 72);
    auto png = codec::encode_png(16, 8, rgba);
    ASSERT_TRUE(jpeg && png);
    const engine::ImageInput input{"photo.png", engine::share_bytes(*png)};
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
        EXPECT_EQ(clipboard::export_image(*app.engine.find(id), 0, 1).error(),
                  "page 1 has no image 2");
    }
    const std::filesystem::path paths[] = {"/tmp/a b/Q3 report p1 img1.jpg"};
    EXPECT_EQ(file_uri_list(paths), "file:///tmp/a%20b/Q3%20report%20p1%20img1.jpg\r\n");
}

// --- Quick size reduction -------------------------------------------------------------------

TEST(QuickReduction, SignedDocumentsAreNotRewritten) {
    App app;
    engine::testing::FixtureSpec spec;
    spec.signed_field = true;
    open_fixture(app, spec, "signed.pdf");
    run_window_command(app, "optimize.reduce");
    EXPECT_EQ(app.status_text.value_or(""),
              "Couldn't optimize the file: the document is signed, and an optimized copy would "
              "break its signatures");
    EXPECT_FALSE(app.tool_records.optimize_job);
}

TEST(QuickReduction, ACopyThatIsNotSmallerIsNotOffered) {
    App app;
    open_fixture(app, {}, "tiny.pdf");
    run_window_command(app, "optimize.reduce");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        testing::step(app, t);
        if (!app.tool_records.optimize_job) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(app.status_text.value_or("").starts_with(
        "This file is already as small as it can be made ("))
        << app.status_text.value_or("");
    EXPECT_FALSE(app.dialogs.busy->load());
}

}  // namespace
}  // namespace folionix::ui
