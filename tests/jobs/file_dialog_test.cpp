// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "jobs/dialog_thread.hpp"
#include "jobs/scripted_picker.hpp"
#include "jobs/zenity_picker.hpp"
#include "support/temp_files.hpp"

namespace folionix::jobs {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct FakeApp {
    std::vector<PickedPaths> chosen;
};

struct CountingRepaint : RepaintTarget {
    std::atomic<int> count{0};
    void request_repaint() override { ++count; }
};

void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Waits (bounded) for the dialog thread to hand its result over.
template <typename Pred>
bool eventually(Pred pred) {
    for (int i = 0; i < 500; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return pred();
}

struct Harness {
    explicit Harness(SharedFilePicker picker) {
        services.picker = std::move(picker);
        services.busy = make_busy_flag();
        services.queue = std::make_shared<PickerQueue<FakeApp>>();
        services.repaint = repaint;
        services.control = std::make_shared<DialogControl>();
    }

    DialogStart request(DialogKind kind, const ThreadStarter& starter = {}) {
        DialogRequest req{kind, "Choose", {}, std::nullopt, std::nullopt};
        return start_file_dialog<FakeApp>(
            services, req, DocumentKey{},
            [](FakeApp& app, PickedPaths paths) { app.chosen.push_back(std::move(paths)); },
            starter);
    }

    // The interface thread's frame: drains every outcome; how many there were.
    std::size_t drain() {
        std::size_t drained = 0;
        drain_results(
            *services.queue, app, services.busy, [] { return DocumentState{}; },
            [&drained] { ++drained; }, [](std::string_view, std::string_view) {});
        return drained;
    }

    std::shared_ptr<CountingRepaint> repaint = std::make_shared<CountingRepaint>();
    DialogServices<FakeApp> services;
    FakeApp app;
};

TEST(FileDialog, ScriptedAnswersTravelBackInOrderAndKeepOneDialogAtATime) {
    const testing::TempFolder dir("folionix-picker");
    const fs::path script = dir.path() / "answers.txt";
    write_text(script, "# answers\na.pdf\tb b.pdf\tc.pdf\n\ncancel\n");
    Harness h(make_file_picker("script:" + script.string()));

    ASSERT_EQ(h.request(DialogKind::OpenMany), DialogStart::Started);
    // The flag stays set until the interface thread drains the answer, even after it arrived.
    ASSERT_TRUE(eventually([&] { return h.repaint->count > 0; }));
    EXPECT_TRUE(h.services.busy->load());
    EXPECT_EQ(h.request(DialogKind::OpenOne), DialogStart::Busy);
    ASSERT_EQ(h.drain(), 1u);
    EXPECT_FALSE(h.services.busy->load());
    ASSERT_EQ(h.app.chosen.size(), 1u);
    EXPECT_EQ(h.app.chosen[0], (PickedPaths{"a.pdf", "b b.pdf", "c.pdf"}));

    // Cancelled: an outcome arrives and clears the flag, the continuation does not run.
    ASSERT_EQ(h.request(DialogKind::Save), DialogStart::Started);
    ASSERT_TRUE(eventually([&] { return h.drain() == 1; }));
    EXPECT_FALSE(h.services.busy->load());
    EXPECT_EQ(h.app.chosen.size(), 1u);

    // Answers appended while the program runs are used; none left counts as cancelled.
    std::ofstream(script, std::ios::app) << "/tmp/x.pdf\textra.pdf\n";
    ASSERT_EQ(h.request(DialogKind::OpenOne), DialogStart::Started);
    ASSERT_TRUE(eventually([&] { return h.drain() == 1; }));
    ASSERT_EQ(h.app.chosen.size(), 2u);
    EXPECT_EQ(h.app.chosen[1], (PickedPaths{"/tmp/x.pdf"}));  // single kind: the first only
    ASSERT_EQ(h.request(DialogKind::Folder), DialogStart::Started);
    ASSERT_TRUE(eventually([&] { return h.drain() == 1; }));
    EXPECT_EQ(h.app.chosen.size(), 2u);
}

TEST(FileDialog, FailedOrStoppedDialogsClearTheFlagWithoutAnAnswer) {
    const testing::TempFolder dir("folionix-picker");
    const fs::path script = dir.path() / "answers.txt";
    write_text(script, "fail\nwait\n");
    Harness h(std::make_shared<ScriptedPicker>(script));

    ASSERT_EQ(h.request(DialogKind::OpenOne), DialogStart::Started);
    ASSERT_TRUE(eventually([&] { return !h.services.busy->load(); }));
    EXPECT_EQ(h.drain(), 0u);
    EXPECT_GE(h.repaint->count, 1);

    // A dialog that never answers, stopped by the program.
    ASSERT_EQ(h.request(DialogKind::OpenOne), DialogStart::Started);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(h.services.busy->load());
    h.services.control->stop();
    ASSERT_TRUE(eventually([&] { return !h.services.busy->load(); }));
    EXPECT_EQ(h.drain(), 0u);
    EXPECT_TRUE(h.app.chosen.empty());
}

TEST(FileDialog, AThreadThatCannotStartLeavesTheFlagClearAndDropsTheContinuation) {
    Harness h(std::make_shared<ScriptedPicker>("/nonexistent/answers"));
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    DialogRequest req{DialogKind::OpenOne, "Choose", {}, std::nullopt, std::nullopt};
    auto refuse = [](std::optional<std::string>, Job) -> std::expected<void, platform::Error> {
        return std::unexpected(platform::Error::from_errno(EAGAIN));
    };
    EXPECT_EQ(start_file_dialog<FakeApp>(
                  h.services, req, DocumentKey{},
                  [captured = std::move(captured)](FakeApp&, PickedPaths) {}, refuse),
              DialogStart::StartFailed);
    EXPECT_FALSE(h.services.busy->load());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(h.request(DialogKind::OpenOne), DialogStart::Started);
}

TEST(ZenityArguments, DescribeEachKindWithValuesAttachedToTheirOptions) {
    DialogRequest save{DialogKind::Save, "--Save \"x\" | y", {{"PDF files", {"pdf"}}},
                       fs::path("/home/u/docs"), std::string("-report.pdf")};
    EXPECT_EQ(zenity_arguments(save),
              (std::vector<std::string>{"--file-selection", "--title=--Save \"x\" | y", "--save",
                                        "--confirm-overwrite",
                                        "--file-filter=PDF files | *.pdf *.PDF",
                                        "--filename=/home/u/docs/-report.pdf"}));

    DialogRequest many{DialogKind::OpenMany, "Choose images", {{"Images|all", {"png", "jpg"}}},
                       fs::path("/pics"), std::nullopt};
    EXPECT_EQ(zenity_arguments(many),
              (std::vector<std::string>{"--file-selection", "--title=Choose images", "--multiple",
                                        "--separator=\n",
                                        "--file-filter=Images/all | *.png *.PNG *.jpg *.JPG",
                                        "--filename=/pics/"}));

    DialogRequest folder{DialogKind::Folder, "Add folder", {{"PDF files", {"pdf"}}}, std::nullopt,
                         std::nullopt};
    EXPECT_EQ(zenity_arguments(folder),
              (std::vector<std::string>{"--file-selection", "--title=Add folder", "--directory"}));
}

class ZenityProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("FAKE_ZENITY_ARGS", (dir.path() / "args.txt").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("FAKE_ZENITY_ARGS");
        ::unsetenv("FAKE_ZENITY_MODE");
        ::unsetenv("FAKE_ZENITY_ANSWER");
    }
    DialogAnswer show(DialogKind kind, DialogControl& control) {
        ZenityPicker picker(fs::absolute("tests/data/pickers/fake-zenity.sh").string());
        return picker.show({kind, "Open", {}, std::nullopt, std::nullopt}, control);
    }
    const testing::TempFolder dir{"folionix-picker"};
};

TEST_F(ZenityProcess, ExitStatusDecidesBetweenAnswerCancelAndFailure) {
    DialogControl control;
    ::setenv("FAKE_ZENITY_MODE", "answer", 1);
    ::setenv("FAKE_ZENITY_ANSWER", "/a/one.pdf\n/b/two words.pdf", 1);
    auto many = show(DialogKind::OpenMany, control);
    ASSERT_TRUE(many.has_value()) << many.error();
    EXPECT_EQ(*many, (PickedPaths{"/a/one.pdf", "/b/two words.pdf"}));
    std::ifstream args(dir.path() / "args.txt");
    std::string first;
    std::getline(args, first);
    EXPECT_EQ(first, "--file-selection");

    ::setenv("FAKE_ZENITY_MODE", "cancel", 1);
    auto cancelled = show(DialogKind::OpenOne, control);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_TRUE(cancelled->empty());

    ::setenv("FAKE_ZENITY_MODE", "broken", 1);
    auto failed = show(DialogKind::OpenOne, control);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "the file dialog ended with status 3");

    ZenityPicker missing("/nonexistent/zenity");
    auto not_started = missing.show({DialogKind::OpenOne, "Open", {}, {}, {}}, control);
    ASSERT_FALSE(not_started.has_value());
    EXPECT_TRUE(not_started.error().starts_with("couldn't start /nonexistent/zenity: "));
}

TEST_F(ZenityProcess, StoppingKillsTheDialogAndEveryHelperItStarted) {
    ::setenv("FAKE_ZENITY_MODE", "hang", 1);
    DialogControl control;
    const auto start = std::chrono::steady_clock::now();
    auto answer = std::async(std::launch::async, [&] { return show(DialogKind::Save, control); });
    ASSERT_EQ(answer.wait_for(300ms), std::future_status::timeout);
    control.stop();
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    auto result = answer.get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "the file dialog was stopped");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    // Once stopped, nothing is started any more.
    auto later = show(DialogKind::Save, control);
    ASSERT_FALSE(later.has_value());
}

}  // namespace
}  // namespace folionix::jobs
