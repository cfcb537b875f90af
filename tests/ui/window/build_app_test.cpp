/*
 * Starts the app through build_app and create_app from hand-written settings, placements and
 * launch arguments, then checks the state they leave before and after the first frames. build_app
 * takes its inputs directly, while create_app returns a callable that builds the app from a
 * CreationContext and reports success through a flag. Frames are imitated by calling update with a
 * filled FrameInput and reading the WindowCommands it leaves. Tests that depend on the login name
 * change the process environment, so they hold a LoginVariables object for their whole length.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdlib.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/create_app.hpp"
#include "engine/session/open_options.hpp"
#include "settings/app_storage.hpp"
#include "settings/comment_settings.hpp"
#include "settings/settings_json.hpp"
#include "support/corpus.hpp"
#include "ui/window/open/launch_options.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/native/software_adapter.hpp"
#include "ui/window/native/window_placement.hpp"
#include "ui/window/window.hpp"

namespace folionix::ui {
namespace {

TEST(BuildApp, StoredSettingsAndTheSoftwareDrawingNotice) {
    // The settings arrive as JSON text and the placement as four numbers in plain text. The
    // placement is still the same text after the build.
    auto app = app::build_app({}, std::string(R"({"theme":"Dark"})"), std::string("1 2 900 600"),
                              AdapterType::Other, nullptr);
    EXPECT_EQ(app->settings.theme, settings::ThemePreference::Dark);
    EXPECT_EQ(app->settings.scroll_speed, settings::ScrollSpeed::Normal);  // absent keys keep defaults
    EXPECT_EQ(app->window_size_fix.text, "1 2 900 600");
    EXPECT_FALSE(app->status_text);

    auto software = app::build_app({}, std::nullopt, std::nullopt, AdapterType::Cpu, nullptr);
    EXPECT_EQ(software->status_text, app::software_drawing_notice);
    // The OpenGL 2 back end names no adapter: no notice.
    auto gl = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, nullptr);
    EXPECT_FALSE(gl->status_text);
}

// The login variables as a test sets them; the process's own come back afterwards.
class LoginVariables {
public:
    // Each value is copied into a string before its variable is unset, because the pointer from
    // getenv may not outlive that call. Afterwards the test starts with none of the three names
    // set.
    LoginVariables() {
        for (const char* name : names) {
            if (const char* v = ::getenv(name)) saved_.emplace_back(name, v);
            ::unsetenv(name);
        }
    }
    ~LoginVariables() {
        // Clearing every name first removes those the test set but the process never had;
        // restoring the saved ones alone would leave them behind for later tests.
        for (const char* name : names) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // A copy would put the environment back a second time, possibly in the middle of another test.
    LoginVariables(const LoginVariables&) = delete;
    LoginVariables& operator=(const LoginVariables&) = delete;

private:
    static constexpr const char* names[] = {"USER", "USERNAME", "LOGNAME"};
    // Holds only the variables that existed, including any with an empty value, so an absent one
    // stays absent afterwards.
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Returns a reference into the app's settings, so a test can change a style through it. A missing
// tool records a failure and yields a shared static placeholder instead of dereferencing the end
// iterator; anything written to that placeholder stays there for later calls.
settings::CommentStyle& style_of(ui::App& app, settings::CommentToolKind tool) {
    auto& styles = app.settings.comment_styles;
    auto it = std::find_if(styles.begin(), styles.end(),
                           [&](const settings::CommentStyle& s) { return s.tool == tool; });
    EXPECT_NE(it, styles.end()) << settings::tool_identifier(tool);
    static settings::CommentStyle none{};
    return it == styles.end() ? none : *it;
}

// USER holds only spaces, so it is passed over and the name comes from LOGNAME. Without clearing
// the variables first, the machine's own USERNAME could decide the result.
TEST(BuildApp, AFreshStartDrawsWithTheDefaultStylesAndSignsWithTheLoginName) {
    LoginVariables login;
    ::setenv("USER", "  ", 1);
    ::setenv("LOGNAME", "lena", 1);
    auto fresh = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(fresh->settings.author, "lena");
    EXPECT_EQ(fresh->settings.comment_styles, settings::default_comment_styles());
    EXPECT_EQ(fresh->last_comment_tool,
              (std::array{settings::CommentToolKind::Note, settings::CommentToolKind::Highlight,
                          settings::CommentToolKind::Ink}));
    const settings::CommentStyle& square = style_of(*fresh, settings::CommentToolKind::Square);
    EXPECT_EQ(square.color, (settings::Rgb{0.89, 0.13, 0.13}));
    EXPECT_EQ(square.width, 2);
}

// The restart is imitated by writing the first app's settings to text and building a second app
// from it. The login name changes from lena to otto in between, so an author taken from the
// environment would show.
TEST(BuildApp, AStoredStyleAndAuthorSurviveARestart) {
    LoginVariables login;
    ::setenv("USER", "lena", 1);
    auto first = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, nullptr);
    // The whole style is replaced through the returned reference, with every value chosen by the
    // test, so reading back defaults would not pass unnoticed.
    style_of(*first, settings::CommentToolKind::Circle) =
        settings::CommentStyle{settings::CommentToolKind::Circle, {0, 0, 1}, 0.5, 4, settings::Rgb{1, 1, 0}};
    const std::string stored = settings::settings_json(*first);

    ::setenv("USER", "otto", 1);
    auto restarted = app::build_app({}, stored, std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(restarted->settings.comment_styles, first->settings.comment_styles);
    const settings::CommentStyle& circle = style_of(*restarted, settings::CommentToolKind::Circle);
    EXPECT_EQ(circle.color, (settings::Rgb{0, 0, 1}));
    EXPECT_EQ(circle.width, 4);
    EXPECT_EQ(circle.fill, (settings::Rgb{1, 1, 0}));
    // The stored author is read over the login name of the new start.
    EXPECT_EQ(restarted->settings.author, "lena");
}

// The older key holds the settings as a JSON string inside JSON, so the inner quotes are escaped
// in storage and come back plain. Once the current key is set it wins, although the older one is
// still there.
TEST(BuildApp, OlderStorageKeyIsReadOnlyWithoutTheCurrentOne) {
    auto old_only = settings::AppStorage::parse(R"({"printtolvo": "{\"theme\":\"Dark\"}"})");
    ASSERT_TRUE(old_only);
    EXPECT_EQ(old_only->settings_text(), R"({"theme":"Dark"})");
    settings::AppStorage both = *old_only;
    both.set(settings::kSettingsKey, R"({"theme":"Light"})");
    EXPECT_EQ(both.settings_text(), R"({"theme":"Light"})");
}

// The certificates the user trusts are the session's from the start: a signed document opened
// at start-up is validated against them, not only after the next change of the list.
TEST(BuildApp, StoredTrustedCertificatesReachTheSession) {
    FOLIONIX_REQUIRE_CORPUS();
    namespace fixtures = folionix::testing;
    const cos::Bytes pem =
        fixtures::read_file_bytes(fixtures::kCorpus / "signatures/pki/selfsigned.cert.pem");
    // Certificates are stored as a list of PEM texts under one key, here with a single entry.
    const nlohmann::json stored = {{"trusted", {std::string(pem.begin(), pem.end())}}};
    auto app = app::build_app({}, stored.dump(), std::nullopt, std::nullopt, nullptr);
    ASSERT_EQ(app->settings.trusted.size(), 1u);
    ASSERT_TRUE(app->engine.trusted_certificates);
    ASSERT_EQ(app->engine.trusted_certificates->size(), 1u);
    // The session holds decoded certificates, so the DER bytes are compared with a fresh decoding
    // of the stored PEM text.
    EXPECT_EQ(app->engine.trusted_certificates->front().der,
              engine::trusted_from_pem(app->settings.trusted).front().der);

    // With nothing stored the session still has a list, an empty one, which is why it can be
    // dereferenced here.
    auto fresh = app::build_app({}, std::string("{}"), std::nullopt, std::nullopt, nullptr);
    EXPECT_TRUE(fresh->engine.trusted_certificates->empty());
}

TEST(BuildApp, LaunchFilesAreOpenBeforeTheFirstFrameInOrderAndABadOptionIsSkipped) {
    FOLIONIX_REQUIRE_CORPUS();
    app::LaunchArgs args;
    args.files = {(folionix::testing::kCorpus / "structure/minimal.pdf").string(),
                  (folionix::testing::kCorpus / "structure/lin1.pdf").string()};
    // The refused value comes first, so the test also shows that a bad option does not stop the
    // ones after it.
    args.options = {{"theme", "loud"}, {"theme", "dark"}};
    args.control = "/tmp/control.sock";
    auto app = app::build_app(args, std::nullopt, std::nullopt, std::nullopt, nullptr);
    // No window could be woken for a worker's answer yet: the files were opened here.
    EXPECT_TRUE(app->opening.pending_opens.empty());
    ASSERT_EQ(app->tabs.size(), 2u);
    EXPECT_EQ(app->engine.find(app->tabs[0].document_id)->name, "minimal.pdf");
    EXPECT_EQ(app->engine.find(app->tabs[1].document_id)->name, "lin1.pdf");
    EXPECT_EQ(app->control_path, "/tmp/control.sock");
    // With the files open the options apply in order, the refused one skipped.
    ui::apply_launch_options_kept(*app);
    EXPECT_EQ(app->settings.theme, settings::ThemePreference::Dark);
    EXPECT_FALSE(app->launch_options);

    args.files = {"/nowhere/a.pdf"};
    // An unreadable launch file leaves no tab and nothing waiting; the failure is told in the
    // status text, with the file's name rather than its full path.
    auto missing = app::build_app(args, std::nullopt, std::nullopt, std::nullopt, nullptr);
    EXPECT_TRUE(missing->tabs.empty());
    EXPECT_TRUE(missing->opening.pending_opens.empty());
    ASSERT_TRUE(missing->status_text);
    EXPECT_TRUE(missing->status_text->starts_with("Couldn't read a.pdf: ")) << *missing->status_text;

    args.create_images = true;
    auto images = app::build_app(args, std::nullopt, std::nullopt, std::nullopt, nullptr);
    EXPECT_TRUE(images->opening.pending_opens.empty());
}

// The queue accepts an offer only while an app built with it is alive: it refuses before the
// build, accepts inside the block and refuses again once the block has destroyed the app.
TEST(BuildApp, TheOtherLaunchesRequestsAreTakenOnTheFramesAndRefusedOnceTheAppIsGone) {
    auto queue = std::make_shared<app::single_instance::SharedQueue>();
    EXPECT_FALSE(queue->offer({"/x.pdf"}));
    {
        auto app = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, queue);
        app->wake = [] {};  // the window is up: the file goes to the open worker
        EXPECT_TRUE(queue->offer({"/nowhere/x.pdf"}));
        FrameInput input;
        WindowCommands commands;
        // The offer only waits in the queue until a frame runs; this update turns it into a
        // pending open. The path need not exist, as the test ends before any answer is looked at.
        app->update(input, commands);
        ASSERT_EQ(app->opening.pending_opens.size(), 1u);
        EXPECT_EQ(app->opening.pending_opens[0].name, "x.pdf");
    }
    EXPECT_FALSE(queue->offer({"/y.pdf"}));
}

TEST(CreateApp, SavedBytesAreConfirmedWithTheProgramsReadBackCheck) {
    int checks = 0;
    engine::ReadableCheck check =
        [&](const cos::SharedBuffer&, std::optional<std::string_view>,
            std::uint64_t pages) -> std::expected<void, engine::ReadableFailure> {
        ++checks;
        return std::unexpected(engine::ReadableFailure{engine::ReadableFailure::Kind::Unreadable,
                                                       fmt::format("{} pages seen", pages)});
    };
    bool created = false;
    CreationContext context;
    // The flag is passed to create_app but set when the returned callable runs, so it has to
    // outlive that call.
    auto app = app::create_app({}, created, nullptr, check)(context);
    ASSERT_TRUE(created);
    auto doc = engine::Engine::open(
        app->engine.open_options(), "a.pdf", std::nullopt,
        cos::make_buffer(testing::one_page_pdf()), std::nullopt);
    const std::uint64_t id = app->install_document(std::move(*doc));
    auto bytes = app->engine.write_document(id);
    ASSERT_TRUE(bytes);
    // The written bytes are sound and only the check rejects them. Finding its text in the error
    // proves that it was handed the count of 1 page and that its reason was passed on.
    auto confirmed = app->engine.reopen_saved(id, *bytes);
    ASSERT_FALSE(confirmed);
    EXPECT_NE(confirmed.error().to_string().find("1 pages seen"), std::string::npos)
        << confirmed.error().to_string();
    EXPECT_EQ(checks, 1);
}

// A window restored at a placement a few points across is given a usable size on the first frame
// that reports its size, and that placement is not stored again; any other window is left alone.
TEST(CreateApp, AWindowRestoredTooSmallIsGivenAUsableSizeOnce) {
    using Size = std::pair<float, float>;
    struct Case {
        std::optional<Size> first;  // what the first frames report: none, then this size
        std::optional<Size> monitor;
        bool minimised_first;
        std::optional<Size> asked;
    };
    // The size asked for is 1440 x 920, held to nine tenths of the monitor where that is less:
    // 1280 x 720 gives 1152 x 648, while 1920 x 1080 would allow 1728 x 972 and so changes
    // nothing. Without a known monitor the full size is asked for. A window 64 wide but 100 high
    // is left alone, so that width by itself does not count as too small.
    const Case cases[] = {
        {Size{64, 40}, Size{1920, 1080}, false, Size{1440, 920}},
        {Size{64, 40}, Size{1280, 720}, false, Size{1152, 648}},
        {Size{64, 40}, std::nullopt, false, Size{1440, 920}},
        {Size{30, 30}, Size{1920, 1080}, true, Size{1440, 920}},
        {Size{64, 100}, Size{1920, 1080}, false, std::nullopt},
        {Size{900, 600}, Size{1920, 1080}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}x{}", c.first->first, c.first->second));
        settings::AppStorage storage;
        // The stored placement is tiny in every case, even where the window reports 900 x 600, so
        // the decision has to rest on the reported size.
        storage.set(settings::kWindowKey, "10 10 64 40");
        bool created = false;
        CreationContext context{&storage, std::nullopt, {}};
        auto app = app::create_app({}, created, nullptr)(context);
        ASSERT_TRUE(created);
        // Runs one update with fresh commands, so the size returned was asked for by that frame
        // and not left over from an earlier one.
        const auto frame = [&](std::optional<Size> size, bool minimised) {
            FrameInput input;
            input.window_inner_size = size;
            input.monitor_size = c.monitor;
            input.minimised = minimised;
            WindowCommands commands;
            app->update(input, commands);
            return commands.inner_size;
        };
        // No size reported yet, or a minimised window: looked at again on a later frame.
        EXPECT_FALSE(frame(std::nullopt, false));
        // The same 30 x 30 is reported twice, first minimised and then not; only the second report
        // may use up the single chance to correct the size.
        if (c.minimised_first) {
            EXPECT_FALSE(frame(c.first, true));
        }
        EXPECT_EQ(frame(c.first, false), c.asked);
        // Only the first size counts: a window made small afterwards is the user's choice.
        EXPECT_FALSE(frame(Size{20, 20}, false));
        app->save(storage, true);
        // The placement is missing from storage exactly when a new size was asked for; otherwise
        // the stored one remains.
        EXPECT_EQ(storage.get(settings::kWindowKey).has_value(), !c.asked)
            << "the tiny placement is forgotten";
    }
}

TEST(SoftwareAdapter, DriverAnswerFirstThenRendererName) {
    struct Case {
        const char* renderer;
        std::optional<bool> accelerated;
        bool software;
    };
    // Without a driver answer the name decides, whatever its letter case. With one the name is
    // ignored both ways: a Radeon reported as not accelerated counts as software, and llvmpipe
    // reported as accelerated does not.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", std::nullopt, true},
        {"softpipe", std::nullopt, true},
        {"Mesa SWRAST", std::nullopt, true},
        {"AMD Radeon RX 6600 (radeonsi)", std::nullopt, false},
        {"AMD Radeon RX 6600 (radeonsi)", false, true},
        {"llvmpipe", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_software_renderer(c.renderer, c.accelerated), c.software) << c.renderer;
    }
}

TEST(Placement, TextRoundTripAndBadTexts) {
    // A negative position is valid, as a window may start left of or above the screen's origin.
    EXPECT_EQ(parse_placement(placement_text(-5, 20, 1440, 920)), (std::array<int, 4>{-5, 20, 1440, 920}));
    // Exactly four numbers are required and a width of 0 is refused, so a damaged text gives no
    // placement at all rather than a partly filled one.
    for (const char* bad : {"", "1 2 3", "1 2 0 5", "1 2 3 4 5", "a b c d"}) {
        EXPECT_FALSE(parse_placement(bad)) << bad;
    }
}

}  // namespace
}  // namespace folionix::ui
