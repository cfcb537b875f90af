#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/document_fixtures.hpp"
#include "support/temp_path.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// Drops onto the organise view of a document: the files wait for the delay, are read only then,
// and go in as pages one after the other.
TEST(DroppedFiles, FilesDroppedOnThePageGridAreReadAfterTheDropAndAFailureSparesTheRest) {
    // With a window to wake, a worker reads the files during the delay; without one they are
    // read at insertion. Either way nothing is read in the frame of the drop.
    for (const bool window : {false, true}) {
        App app;
        std::atomic<int> wakes = 0;
        if (window)
            app.wake = [&wakes] { ++wakes; };
        const std::uint64_t id = testing::add_modified_document(app);
        app.tabs[*app.active_tab].organize = true;
        const std::uint64_t pages_before = app.engine.find(id)->page_count();

        FrameInput input;
        input.time = 1;
        input.dropped.push_back({std::string("/nonexistent/folionix/missing.pdf"), std::nullopt});
        input.dropped.push_back({std::nullopt, testing::one_page_pdf()});
        WindowCommands commands;
        app.update(input, commands);
        ASSERT_TRUE(app.opening.pending_insert.has_value());
        EXPECT_EQ(app.opening.pending_insert->reading.has_value(), window);
        EXPECT_FALSE(app.status_text.has_value());

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (double t = 1 + drop_insert_delay;
             app.opening.pending_insert && std::chrono::steady_clock::now() < deadline; t += 0.01) {
            testing::step(app, t);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(app.opening.pending_insert.has_value()) << window;
        EXPECT_EQ(wakes.load() > 0, window);
        EXPECT_EQ(app.status_text, "Couldn't read missing.pdf: No such file or directory");
        const std::uint64_t pages_after = app.engine.find(id)->page_count();
        ASSERT_EQ(pages_after, pages_before + 1) << "the second file went in all the same";
        EXPECT_EQ(app.tabs[*app.active_tab].selection, (std::set<std::uint64_t>{pages_before}));
    }
}

// A place the grid marked under the pointer takes the files at once; without one they wait for
// the delay (the view may still mark a place) and then go to the default place.
TEST(DroppedFiles, AMarkedPlaceInTheGridTakesTheDropAtOnceElseItWaitsForTheDelay) {
    for (const bool marked : {true, false}) {
        App app;
        const std::uint64_t id = testing::add_modified_document(app);
        app.tabs[*app.active_tab].organize = true;
        if (marked) canvas::tab_view_for(app, *app.active_tab).tab.grid_drop_index = 0;
        const std::uint64_t pages_before = app.engine.find(id)->page_count();

        FrameInput input;
        input.time = 1;
        input.dropped.push_back({std::nullopt, testing::one_page_pdf()});
        WindowCommands commands;
        app.update(input, commands);
        testing::step(app, 1 + drop_insert_delay / 2);
        EXPECT_EQ(app.opening.pending_insert.has_value(), !marked) << marked;
        EXPECT_EQ(app.engine.find(id)->page_count(), pages_before + (marked ? 1 : 0)) << marked;

        testing::step(app, 1 + drop_insert_delay);
        EXPECT_FALSE(app.opening.pending_insert.has_value()) << marked;
        ASSERT_EQ(app.engine.find(id)->page_count(), pages_before + 1) << marked;
        const std::uint64_t inserted_at = marked ? 0 : pages_before;
        EXPECT_EQ(app.tabs[*app.active_tab].selection, (std::set<std::uint64_t>{inserted_at}))
            << marked;
    }
}

// An encrypted document takes dropped pages when its permissions allow assembling or changing
// it, or when it was opened with the owner password; otherwise the file opens on its own.
TEST(DroppedFiles, AnEncryptedDocumentTakesTheDropOnlyWhereItMayBeChanged) {
    struct Case {
        std::int32_t permissions;
        const char* password;
        bool inserted;
    };
    constexpr std::int32_t kRestricted = -4 & ~(8 | 1024);  // no changes, no page assembly
    const Case cases[] = {{-4, "user", true},
                          {-4 & ~8, "user", true},  // assembling alone is enough
                          {kRestricted, "user", false},
                          {kRestricted, "owner", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.permissions << " " << c.password);
        engine::testing::FixtureSpec spec;
        spec.algorithm = crypt::Algorithm::Aes128;
        spec.permissions = c.permissions;
        App app;
        auto doc = engine::Engine::open(app.engine.open_options(), "locked.pdf", std::nullopt,
                                        engine::testing::build_fixture(spec), c.password);
        ASSERT_TRUE(doc);
        const std::uint64_t id = app.install_document(std::move(*doc));
        app.tabs[*app.active_tab].organize = true;

        FrameInput input;
        input.time = 1;
        input.dropped.push_back({std::nullopt, testing::one_page_pdf()});
        WindowCommands commands;
        app.update(input, commands);
        for (double t = 1.1; t < 3 && app.opening.pending_insert; t += 0.1) testing::step(app, t);
        EXPECT_EQ(app.engine.find(id)->page_count(), c.inserted ? 2u : 1u);
        EXPECT_EQ(app.tabs.size(), c.inserted ? 1u : 2u);
    }
}

// While the combine workspace shows, nothing dropped is opened: a folder joins the list with its
// subfolders, a file by its path and contents under the name they came with.
TEST(DroppedFiles, ItemsDroppedOnTheCombineWorkspaceJoinItsList) {
    const std::filesystem::path folder = folionix::testing::unique_temp_path("dropped-folder");
    std::filesystem::create_directories(folder / "inner");
    const std::vector<std::uint8_t> pdf = testing::one_page_pdf();
    const auto write = [&pdf](const std::filesystem::path& path) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
    };
    write(folder / "a2.pdf");
    write(folder / "inner" / "a10.pdf");
    const std::filesystem::path single = folionix::testing::unique_temp_path("single.pdf");
    write(single);

    App app;
    files::show_combine_workspace(app);
    FrameInput input;
    input.time = 1;
    input.dropped.push_back({folder.string(), std::nullopt});
    input.dropped.push_back({single.string(), std::nullopt});
    input.dropped.push_back({std::nullopt, pdf});
    WindowCommands commands;
    app.update(input, commands);

    std::vector<std::string> names;
    for (const combine::CombineEntry& entry : app.combine.files) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a10.pdf", "a2.pdf", "dropped.pdf",
                                               single.filename().string()}));
    EXPECT_TRUE(app.engine.documents.empty());
    EXPECT_TRUE(files::combine_showing(app));
    std::filesystem::remove_all(folder);
    std::filesystem::remove(single);
}

}  // namespace
}  // namespace folionix::ui
