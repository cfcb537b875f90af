/*
 * Runs the whole application window once, end to end, as a check that a PDF given at launch
 * reaches the screen. The display is started and put in the environment before the GL driver is
 * loaded and the window is run, since both work against that server. Two hooks observe the run
 * from inside: one counts frames, the other copies out what the test needs and decides when to
 * stop. The checks on the title and the stored records come after the window has closed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/create_app.hpp"
#include "app/gl_driver_leaks.hpp"
#include "settings/app_storage.hpp"
#include "support/corpus.hpp"
#include "support/xvfb_display.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/window.hpp"

// LeakSanitizer looks this hook up by its exact name, hence the C linkage and the global
// namespace.
extern "C" const char* __lsan_default_suppressions() {
    return folionix::app::kGlDriverLeakSuppressions;
}

namespace folionix::ui {
namespace {

// The real window on a private X server with Mesa's software OpenGL: opens a corpus PDF given
// on the command line and runs frames until its first page has been rendered and uploaded.
TEST(WindowSmoke, OpensACorpusPdfAndShowsItsFirstPage) {
    FOLIONIX_REQUIRE_CORPUS();
    folionix::testing::XvfbDisplay xvfb;
    if (!xvfb.display()) GTEST_SKIP() << "Xvfb is not available";
    ::setenv("DISPLAY", xvfb.display()->c_str(), 1);
    app::keep_gl_driver_loaded();

    // The process id keeps two runs at the same time out of each other's storage.
    const auto home = std::filesystem::temp_directory_path() /
                      ("folionix-window-smoke-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    const auto storage_file = home / "app.ron";

    app::LaunchArgs args;
    args.files = {std::filesystem::absolute(folionix::testing::kCorpus / "structure/minimal.pdf").string()};
    bool created = false;
    WindowOptions options;
    options.storage_file = storage_file;
    options.width = 1000;
    options.height = 700;

    bool ready = false;
    std::string title;
    int frames = 0;
    const auto started = std::chrono::steady_clock::now();
    RunHooks hooks;
    hooks.after_frame = [&](App&, double) { ++frames; };
    // The tab list may still be empty and the view may be null, so both are checked before page 0
    // is looked up. The title is copied at each check because the app is not at hand after the
    // run. The 30-second limit ends a run that never shows the page with ready still false, so it
    // fails instead of hanging.
    hooks.stop_when = [&](App& app) {
        if (!app.tabs.empty()) {
            const canvas::TabView* view = canvas::find_tab_view(app, app.tabs[0].document_id);
            ready = view != nullptr && view->tab.page_renders.contains(0);
        }
        title = app.window_title;
        return ready || std::chrono::steady_clock::now() - started > std::chrono::seconds(30);
    };
    auto ran = run_native_window(options, app::create_app(args, created, nullptr), hooks);
    ASSERT_TRUE(ran) << ran.error().text;
    EXPECT_TRUE(created);
    EXPECT_TRUE(ready) << "after " << frames << " frames";
    EXPECT_EQ(title, "minimal.pdf — Quib Pro");

    // Closing stored the settings record and the placement.
    const settings::AppStorage stored = settings::AppStorage::load(storage_file);
    EXPECT_TRUE(stored.get(settings::kSettingsKey));
    EXPECT_TRUE(stored.get(settings::kWindowKey));
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace folionix::ui
