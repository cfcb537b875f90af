#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ui/window/files/file_actions.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/open/open_submit.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;
using folionix::testing::kCorpus;
using testing::step;

std::string corpus_path(const char* file) { return fs::absolute(kCorpus / file).string(); }

// Frames until every open was answered; a password prompt is counted and dismissed.
int frames_until_settled(App& app) {
    int prompts = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        step(app, t);
        if (app.prompts.open_password_prompt) {
            ++prompts;
            EXPECT_EQ(app.prompts.open_password_prompt->name, "R2-user-view-owner-master.pdf");
            app.prompts.open_password_prompt.reset();
        }
        if (app.opening.pending_opens.empty()) return prompts;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "opens still pending";
    return prompts;
}

std::string tab_path(App& app, std::size_t tab) {
    return app.engine.find(app.tabs[tab].document_id)->path.value_or("");
}

// An opening is told the page the window will show first, so that a large form draws that
// page's fields before its tab shows: a file of the last session's page, or a linked file's
// page destination, which is applied after it.
TEST(SessionReopen, TheOpeningIsToldThePageShownFirst) {
    App app;
    using Remote = annot::RemoteFile;
    const std::optional<files::SessionPlace> place = files::SessionPlace{12};
    const auto shown = [&](std::optional<annot::RemoteFile> link,
                           const std::optional<files::SessionPlace>& at) {
        std::optional<LinkDestination> destination;
        if (link) destination = files::remote_destination(*link);
        return opening_options(app, destination, at).shown_page;
    };
    EXPECT_EQ(shown(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(shown(std::nullopt, place), 12u);
    EXPECT_EQ(shown(Remote{"a.pdf", 3, std::nullopt, std::nullopt}, std::nullopt), 3u);
    EXPECT_EQ(shown(Remote{"a.pdf", 3, std::nullopt, std::nullopt}, place), 3u);
    // A named destination and no destination leave the page to the session or the document.
    EXPECT_EQ(shown(Remote{"a.pdf", std::nullopt, "chapter", std::nullopt}, place), 12u);
    EXPECT_EQ(shown(Remote{"a.pdf", std::nullopt, std::nullopt, std::nullopt}, std::nullopt), std::nullopt);
}

TEST(SessionReopen, FilesComeBackOnTheirPagesOnceEachWithTheActiveTabInFront) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    app.wake = [] {};  // a window to wake: opens go through the worker
    app.settings.reopen_last_session = true;
    const std::string lin = corpus_path("structure/lin1.pdf");
    const std::string outlines = corpus_path("structure/outlines-with-actions.pdf");
    const std::string minimal = corpus_path("structure/minimal.pdf");
    const std::string snapshot_of = corpus_path("structure/lin9-shared.pdf");
    const std::string hybrid = corpus_path("structure/hybrid-xref.pdf");
    app.settings.last_session.files = {
        {corpus_path("structure/no-such-file.pdf"), 3},
        {corpus_path("structure"), 0},  // a folder
        {minimal, 0},
        {lin, 12},
        {corpus_path("encrypted/R2-user-view-owner-master.pdf"), 2},
        {snapshot_of, 1},
        {corpus_path("encrypted/R3-user-view-owner-master.pdf"), 2},
        {outlines, 500},  // past its last page
        {hybrid, 4},
    };
    app.settings.last_session.active = lin;
    const fs::path recovery_dir = fs::temp_directory_path() / ("folionix-reopen-" + std::to_string(::getpid()));
    fs::create_directories(recovery_dir);
    app.recovery.emplace(settings::recovery::RecoverySession{
        settings::recovery::RecoveryStore(recovery_dir), {}, {}});
    app.recovery->offered.push_back({"1-2-3", "lin9-shared.pdf", snapshot_of, 0, false, {}});

    const std::vector<std::string> launch = {minimal};
    files::reopen_last_session(app, launch);
    for (const std::string& file : launch) app.open_path(file);
    EXPECT_TRUE(app.settings.last_session.files.empty());
    EXPECT_FALSE(app.settings.last_session.active);

    EXPECT_EQ(frames_until_settled(app), 1);  // one prompt, for the first protected file
    ASSERT_EQ(app.tabs.size(), 4u);
    EXPECT_EQ(tab_path(app, 0), lin);
    EXPECT_EQ(tab_path(app, 1), outlines);
    EXPECT_EQ(tab_path(app, 2), hybrid);
    EXPECT_EQ(tab_path(app, 3), minimal);  // the command line's own opening, on its first page
    EXPECT_EQ(app.tabs[0].current_page, 12u);
    EXPECT_EQ(app.tabs[0].back_history, std::vector<std::uint64_t>{0});
    EXPECT_EQ(app.tabs[1].current_page, app.tabs[1].page_count - 1);
    EXPECT_EQ(app.tabs[2].current_page, 4u);
    EXPECT_EQ(app.tabs[3].current_page, 0u);
    // The active file stayed in front of the session's later files; the command line's file,
    // opened after the session, comes to the front last.
    EXPECT_EQ(app.active_tab, 3u);
    fs::remove_all(recovery_dir);
}

TEST(SessionReopen, TheSettingOffDiscardsTheStoredSession) {
    App app;
    app.settings.reopen_last_session = false;
    app.settings.last_session.files = {{corpus_path("structure/minimal.pdf"), 0}};
    files::reopen_last_session(app, {});
    EXPECT_TRUE(app.opening.pending_opens.empty());
    EXPECT_TRUE(app.settings.last_session.files.empty());
}

TEST(SessionReopen, TheActiveFileStaysInFrontWithoutCommandLineFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    app.settings.reopen_last_session = true;
    const std::string first = corpus_path("structure/lin1.pdf");
    app.settings.last_session.files = {{first, 2}, {corpus_path("structure/hybrid-xref.pdf"), 1}};
    app.settings.last_session.active = first;
    files::reopen_last_session(app, {});
    EXPECT_EQ(frames_until_settled(app), 0);
    ASSERT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(app.active_tab, 0u);
}

}  // namespace
}  // namespace folionix::ui
