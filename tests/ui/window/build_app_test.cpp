#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/create_app.hpp"
#include "settings/app_storage.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/native/software_adapter.hpp"
#include "ui/window/window.hpp"

namespace folionix::ui {
namespace {

TEST(BuildApp, StoredSettingsAndTheSoftwareDrawingNotice) {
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

TEST(BuildApp, OlderStorageKeyIsReadOnlyWithoutTheCurrentOne) {
    auto old_only = settings::AppStorage::parse(R"({"printtolvo": "{\"theme\":\"Dark\"}"})");
    ASSERT_TRUE(old_only);
    EXPECT_EQ(old_only->settings_text(), R"({"theme":"Dark"})");
    settings::AppStorage both = *old_only;
    both.set(settings::kSettingsKey, R"({"theme":"Light"})");
    EXPECT_EQ(both.settings_text(), R"({"theme":"Light"})");
}

TEST(BuildApp, LaunchFilesOpenInOrderAndABadOptionIsSkipped) {
    app::LaunchArgs args;
    args.files = {"/nowhere/a.pdf", "/nowhere/b.pdf"};
    args.options = {{"theme", "loud"}, {"theme", "dark"}};
    args.control = "/tmp/control.sock";
    auto app = app::build_app(args, std::nullopt, std::nullopt, std::nullopt, nullptr);
    ASSERT_EQ(app->opening.pending_opens.size(), 2u);
    EXPECT_EQ(app->opening.pending_opens[0].name, "a.pdf");
    EXPECT_EQ(app->opening.pending_opens[1].name, "b.pdf");
    EXPECT_EQ(app->settings.theme, settings::ThemePreference::Dark);
    EXPECT_EQ(app->control_path, "/tmp/control.sock");

    args.create_images = true;
    auto images = app::build_app(args, std::nullopt, std::nullopt, std::nullopt, nullptr);
    EXPECT_TRUE(images->opening.pending_opens.empty());
}

TEST(BuildApp, TheOtherLaunchesRequestsAreTakenOnTheFramesAndRefusedOnceTheAppIsGone) {
    auto queue = std::make_shared<app::single_instance::SharedQueue>();
    EXPECT_FALSE(queue->offer({"/x.pdf"}));
    {
        auto app = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, queue);
        EXPECT_TRUE(queue->offer({"/nowhere/x.pdf"}));
        FrameInput input;
        WindowCommands commands;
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
    auto app = app::create_app({}, created, nullptr, check)(context);
    ASSERT_TRUE(created);
    auto doc = engine::Engine::open(
        app->engine.open_options(), "a.pdf", std::nullopt,
        cos::make_buffer(testing::one_page_pdf()), std::nullopt);
    const std::uint64_t id = app->install_document(std::move(*doc));
    auto bytes = app->engine.write_document(id);
    ASSERT_TRUE(bytes);
    auto confirmed = app->engine.reopen_saved(id, *bytes);
    ASSERT_FALSE(confirmed);
    EXPECT_NE(confirmed.error().to_string().find("1 pages seen"), std::string::npos)
        << confirmed.error().to_string();
    EXPECT_EQ(checks, 1);
}

TEST(SoftwareAdapter, DriverAnswerFirstThenRendererName) {
    struct Case {
        const char* renderer;
        std::optional<bool> accelerated;
        bool software;
    };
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
    EXPECT_EQ(parse_placement(placement_text(-5, 20, 1440, 920)), (std::array<int, 4>{-5, 20, 1440, 920}));
    for (const char* bad : {"", "1 2 3", "1 2 0 5", "1 2 3 4 5", "a b c d"}) {
        EXPECT_FALSE(parse_placement(bad)) << bad;
    }
}

}  // namespace
}  // namespace folionix::ui
