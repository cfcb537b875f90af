// The real zenity under a private Xvfb display: a dialog that nobody answers stays open until the
// program stops it, and stopping it ends it promptly. Skipped where zenity or Xvfb is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "jobs/zenity_picker.hpp"

extern char** environ;

namespace folionix::jobs {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        if (fs::exists(fs::path(std::string(rest.substr(0, colon))) / program)) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

class PrivateDisplay {
public:
    PrivateDisplay() {
        for (int n = 90 + ::getpid() % 50; n < 200; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                continue;
            }
            const std::string display = ":" + std::to_string(n);
            std::string a0 = "Xvfb", a2 = "-screen", a3 = "0", a4 = "800x600x24", a5 = "-nolisten",
                        a6 = "tcp";
            std::string a1 = display;
            char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(),
                            a6.data(), nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            const int rc = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) return;
            for (int i = 0; i < 100; ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    display_ = display;
                    return;
                }
                std::this_thread::sleep_for(50ms);
            }
            return;
        }
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

TEST(ZenityOnADisplay, AnUnansweredDialogIsStoppedFromTheProgram) {
    if (!on_path("zenity") || !on_path("Xvfb")) GTEST_SKIP() << "zenity or Xvfb not installed";
    PrivateDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no private display could be started";
    ::setenv("DISPLAY", display.name().c_str(), 1);

    // Every kind with every option we pass: zenity refuses unknown options by exiting at once,
    // so a dialog that is still open after a while took them all.
    ZenityPicker picker;
    for (DialogKind kind :
         {DialogKind::OpenOne, DialogKind::Save, DialogKind::Folder, DialogKind::OpenMany}) {
        DialogControl control;
        DialogRequest request{kind, "Open", {{"PDF files", {"pdf"}}, {"Images", {"png", "jpg"}}},
                              fs::temp_directory_path(),
                              kind == DialogKind::Save ? std::optional<std::string>("-a.pdf")
                                                       : std::nullopt};
        auto answer = std::async(std::launch::async, [&] { return picker.show(request, control); });
        EXPECT_EQ(answer.wait_for(1s), std::future_status::timeout) << int(kind);
        control.stop();
        ASSERT_EQ(answer.wait_for(10s), std::future_status::ready) << int(kind);
        auto result = answer.get();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), "the file dialog was stopped");
    }
    ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace folionix::jobs
