// The real zenity under a private Xvfb display: a dialog that nobody answers stays open until the
// program stops it, and stopping it ends it promptly. Skipped where zenity or Xvfb is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "jobs/zenity_picker.hpp"
#include "support/xvfb_display.hpp"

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

TEST(ZenityOnADisplay, AnUnansweredDialogIsStoppedFromTheProgram) {
    if (!on_path("zenity")) GTEST_SKIP() << "zenity is not installed";
    folionix::testing::XvfbDisplay display;
    if (!display.display()) GTEST_SKIP() << "no private display could be started";
    ::setenv("DISPLAY", display.display()->c_str(), 1);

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
