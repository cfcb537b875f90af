// The start-up offer of what a crashed run left unsaved, and what its answers do to tabs and
// snapshot files.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/create_app.hpp"
#include "frame_support.hpp"
#include "settings/recovery_session.hpp"
#include "settings/title_change.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/prompts.hpp"
#include "ui/window/open/recovery_prompt.hpp"
#include "support/corpus.hpp"
#include "support/session_commit.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

class RecoveryOffer : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("folionix-offer-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        if (const char* old = std::getenv("XDG_STATE_HOME"))
            old_ = old;
        ::setenv("XDG_STATE_HOME", root_.c_str(), 1);
    }
    void TearDown() override {
        old_ ? ::setenv("XDG_STATE_HOME", old_->c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(root_);
    }

    // What an ended run leaves: the snapshot of a changed document whose lock nobody holds.
    // Without bytes it is a one-page document; a protected one is opened with `password`.
    void leave_snapshot(const std::string& title, cos::SharedBuffer bytes = nullptr,
                        std::optional<std::string_view> password = std::nullopt) {
        engine::Engine engine;
        const auto id = engine.open_bytes(
            "report.pdf", password, bytes ? bytes : cos::make_buffer(testing::one_page_pdf()));
        ASSERT_TRUE(id);
        engine.find(*id)->path = "/docs/report.pdf";
        ASSERT_TRUE(folionix::testing::commit(engine, *id, "Title", settings::testing::set_title(title)));
        settings::recovery::RecoverySession run{
            settings::recovery::RecoveryStore(*settings::recovery::recovery_dir()), {}, {}};
        settings::recovery::start_recovery(run);
        ASSERT_EQ(settings::recovery::autosave_session(run, engine, 1000, 4242), 0u);
    }

    // The program as it starts after a run that left a snapshot titled `title`. `wake` is the
    // running window's: with it the open worker reads a recovered snapshot in the background.
    std::unique_ptr<App> start_after_run_left(const std::string& title,
                                              std::function<void()> wake = {}) {
        leave_snapshot(title);
        return app::build_app({}, std::nullopt, std::nullopt, std::nullopt, nullptr,
                              std::move(wake));
    }

    // One frame of the prompt pump in a toolkit context without a window; `click` presses the
    // button of that label through the widget registry (the pass before finds its id).
    static void draw(App& app, std::optional<std::string> click = std::nullopt) {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        std::vector<std::pair<WidgetAction, std::uint64_t>> actions;
        // A new modal shows its contents from its second frame on; the third presses.
        for (int pass = 0; pass < 3; ++pass) {
            widgets::registry().begin_frame(actions);
            ImGui::NewFrame();
            WindowCommands commands;
            prompt_frame(app, commands);
            ImGui::Render();
            const WidgetTree tree = widgets::registry().end_frame();
            if (pass == 0)
                continue;
            if (!click || pass == 2)
                break;
            for (const auto& [id, node] : tree.nodes) {
                if (node.label == *click && node.role == "Button")
                    actions.emplace_back(WidgetAction::Click, id);
            }
            EXPECT_FALSE(actions.empty()) << "no button " << *click;
        }
        // The click reaches the dialog in the next frame, which the window draws at once.
        while (dialogs::take_footer_click()) {
            widgets::registry().begin_frame({});
            ImGui::NewFrame();
            WindowCommands commands;
            prompt_frame(app, commands);
            ImGui::Render();
            widgets::registry().end_frame();
        }
        ImGui::DestroyContext();
    }

    // The tab a recovered snapshot opens in: the document under the name, path and title it
    // was left with, its changes still unsaved.
    static void expect_left_document(const App& app) {
        const engine::OpenDocument* doc = app.current_document();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->name, "report.pdf");
        EXPECT_EQ(doc->path, "/docs/report.pdf");
        EXPECT_EQ(doc->title, "Left unsaved");
        EXPECT_TRUE(app.tab_has_unsaved_changes(0));
    }

    std::size_t snapshot_files() const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(*settings::recovery::recovery_dir())) {
            n += e.path().extension() == ".pdf";
        }
        return n;
    }

    fs::path root_;
    std::optional<std::string> old_;
};

TEST_F(RecoveryOffer, StartOffersTheSnapshotAndRecoverOpensItUnsavedUntilItsTabCloses) {
    auto app = start_after_run_left("Left unsaved");
    ASSERT_TRUE(app->recovery);
    EXPECT_EQ(app->dialog.id, static_cast<std::uint8_t>(Dialog::Recovery));
    ASSERT_EQ(app->recovery->offered.size(), 1u);
    draw(*app);
    EXPECT_EQ(app->dialog.id, static_cast<std::uint8_t>(Dialog::Recovery)) << "open until answered";

    recover_offered(*app);
    ASSERT_EQ(app->tabs.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(expect_left_document(*app));
    EXPECT_TRUE(app->recovery->offered.empty());
    draw(*app);
    EXPECT_FALSE(app->dialog.is_open()) << "nothing left to offer";
    EXPECT_EQ(snapshot_files(), 1u) << "kept until the document is saved or closed";

    app->close_tab(0);
    EXPECT_EQ(snapshot_files(), 0u);
}

TEST_F(RecoveryOffer, InARunningWindowTheOpenWorkerReadsTheSnapshotAndItsTabIsBoundToTheEntry) {
    auto app = start_after_run_left("Left unsaved", [] {});
    ASSERT_TRUE(app->recovery);
    ASSERT_EQ(app->recovery->offered.size(), 1u);
    const std::string key = app->recovery->offered.front().key;

    draw(*app, "Recover");
    EXPECT_FALSE(app->dialog.is_open());
    EXPECT_TRUE(app->tabs.empty()) << "read in the background, not in the frame";
    ASSERT_EQ(app->opening.pending_opens.size(), 1u);
    EXPECT_TRUE(app->recovery->offered.empty());

    ASSERT_TRUE(testing::frames_until(*app, [&] { return app->tabs.size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(expect_left_document(*app));
    EXPECT_EQ(app->recovery->autosave.keys.at(app->current_document()->id), key)
        << "the next autosave replaces it";
    app->close_tab(0);
    EXPECT_EQ(snapshot_files(), 0u);
}

TEST_F(RecoveryOffer, ASnapshotGoneBeforeTheWorkerReadsItSaysSoAndLeavesTheOffer) {
    auto app = start_after_run_left("Lost", [] {});
    ASSERT_TRUE(app->recovery);
    for (const auto& e : fs::directory_iterator(*settings::recovery::recovery_dir()))
        if (e.path().extension() == ".pdf") fs::remove(e.path());

    draw(*app, "Recover");
    ASSERT_TRUE(testing::frames_until(*app, [&] { return app->opening.pending_opens.empty(); }));
    EXPECT_TRUE(app->tabs.empty());
    EXPECT_TRUE(app->recovery->offered.empty());
    ASSERT_TRUE(app->status_text);
    EXPECT_TRUE(app->status_text->starts_with("Couldn't recover report.pdf: ")) << *app->status_text;
}

TEST_F(RecoveryOffer, DiscardDeletesTheOfferedSnapshots) {
    auto app = start_after_run_left("Not wanted");
    ASSERT_TRUE(app->recovery);
    // The footer's Discard covers every listed snapshot and closes the offer.
    draw(*app, "Discard");
    EXPECT_FALSE(app->dialog.is_open());
    EXPECT_TRUE(app->tabs.empty());
    EXPECT_TRUE(app->recovery->offered.empty());
    EXPECT_EQ(snapshot_files(), 0u);
}

// Before the window can be woken the snapshots are read in the frame; one that can't be read or
// opened says so and still leaves the offer, as in a running window.
TEST_F(RecoveryOffer, WithoutAWindowASnapshotThatFailsSaysSoAndLeavesTheOffer) {
    const auto gone = [](const fs::path& pdf) { fs::remove(pdf); };
    const auto garbled = [](const fs::path& pdf) { std::ofstream(pdf) << "not a PDF at all"; };
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"snapshot gone", gone}, {"snapshot unreadable", garbled}};
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(root_);
        leave_snapshot("Lost");
        auto app = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, nullptr);
        ASSERT_TRUE(app->recovery);
        ASSERT_EQ(app->recovery->offered.size(), 1u);
        for (const auto& e : fs::directory_iterator(*settings::recovery::recovery_dir()))
            if (e.path().extension() == ".pdf") damage(e.path());

        draw(*app, "Recover");
        EXPECT_FALSE(app->dialog.is_open());
        EXPECT_TRUE(app->tabs.empty());
        EXPECT_TRUE(app->recovery->offered.empty()) << "a failed entry is not offered again";
        ASSERT_TRUE(app->status_text);
        EXPECT_TRUE(app->status_text->starts_with("Couldn't recover report.pdf: "))
            << *app->status_text;
    }
}

// Cancelling the password of a protected snapshot opens nothing and says nothing: the entry
// goes back on offer, its file stays, and the next start offers it again.
TEST_F(RecoveryOffer, CancellingAProtectedSnapshotsPasswordShowsNothingAndItIsOfferedAgain) {
    FOLIONIX_REQUIRE_CORPUS();
    std::ifstream in(folionix::testing::kCorpus / "encrypted/R3-user-view-owner-master.pdf",
                     std::ios::binary);
    const cos::SharedBuffer locked =
        cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"before the window can be woken", {}}, {"in a running window", [] {}}};
    for (const auto& [what, wake] : windows) {
        SCOPED_TRACE(what);
        fs::remove_all(root_);
        leave_snapshot("Protected change", locked, "view");
        auto app = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, nullptr, wake);
        ASSERT_TRUE(app->recovery);
        ASSERT_EQ(app->recovery->offered.size(), 1u);
        const std::string key = app->recovery->offered.front().key;

        draw(*app, "Recover");
        ASSERT_TRUE(testing::frames_until(
            *app, [&] { return app->prompts.open_password_prompt.has_value(); }));
        EXPECT_TRUE(app->recovery->offered.empty());
        files::answer_open_password(*app, std::nullopt);

        EXPECT_FALSE(app->prompts.open_password_prompt);
        EXPECT_FALSE(app->dialog.is_open()) << "cancelling shows nothing";
        EXPECT_FALSE(app->status_text) << *app->status_text;
        EXPECT_TRUE(app->tabs.empty());
        ASSERT_EQ(app->recovery->offered.size(), 1u);
        EXPECT_EQ(app->recovery->offered.front().key, key);
        EXPECT_EQ(snapshot_files(), 1u);

        app.reset();
        auto next = app::build_app({}, std::nullopt, std::nullopt, std::nullopt, nullptr, wake);
        ASSERT_TRUE(next->recovery);
        EXPECT_EQ(next->dialog.id, static_cast<std::uint8_t>(Dialog::Recovery));
        ASSERT_EQ(next->recovery->offered.size(), 1u);
        EXPECT_EQ(next->recovery->offered.front().key, key);
    }
}

}  // namespace
}  // namespace folionix::ui
