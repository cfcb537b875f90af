/*
 * Checks how folders get pinned in the settings object: a table presets the pinned list, calls
 * pin_folder and compares the message, the flag, the resulting list and the rescan request. The
 * second test starts from a picker's answer instead and runs the continuation, which pins into the
 * same list and hands the message to a status callback. A refused request has to leave the list
 * exactly as it was.
 */
#include "ui_services/pinned_folders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folionix::ui::folders_ui {
namespace {

// Gives the continuation's callback somewhere to put its message, so the test can see what the
// user would be told.
struct StatusApp : settings::App {
    std::vector<std::string> status;
};

TEST(PinFolder, PinsAbsoluteFoldersOnceAndAtMostEight) {
    struct Case {
        std::string text;
        std::vector<std::string> pinned_before;
        std::string message;
        bool pinned;
        std::vector<std::string> pinned_after;
    };
    const std::vector<std::string> eight = {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"};
    std::vector<std::string> nine = eight;
    nine.push_back("/scans/inbox");
    // "/scans/inbox/" is stored without its trailing slash and named by its last part, while "/"
    // has no last part and is named whole. The duplicate check has to win over the limit: with
    // eight pinned, "/h" still counts as pinned, but a ninth folder is refused.
    const Case cases[] = {
        {"/scans/inbox/", {"/a"}, "Pinned inbox to Home", true, {"/a", "/scans/inbox"}},
        {"/", {}, "Pinned / to Home", true, {"/"}},
        {"/scans/inbox",
         {"/scans/inbox"},
         "inbox is already pinned to Home",
         true,
         {"/scans/inbox"}},
        {"/h", eight, "h is already pinned to Home", true, eight},
        {"/scans/inbox", eight, "You can pin up to 8 folders. Unpin one first.", false, eight},
        {"scans/inbox", {}, "Choose a folder on this computer to pin", false, {}},
        {"   ", {}, "Choose a folder on this computer to pin", false, {}},
    };
    for (const Case& c : cases) {
        StatusApp app;
        app.settings.pinned_folders = c.pinned_before;
        const PinOutcome outcome = pin_folder(app, c.text);
        EXPECT_EQ(outcome.message, c.message) << c.text;
        EXPECT_EQ(outcome.pinned, c.pinned) << c.text;
        EXPECT_EQ(app.settings.pinned_folders, c.pinned_after) << c.text;
        // A scan is due at once only when the list grew.
        EXPECT_EQ(app.pinned_rescan_requested, c.pinned_after.size() > c.pinned_before.size())
            << c.text;
    }
}

TEST(PinFolder, ThePickersAnswerPinsItsFirstFolder) {
    StatusApp app;
    auto continuation = pin_folder_continuation<StatusApp>(
        [](StatusApp& a, std::string text) { a.status.push_back(std::move(text)); });
    continuation(app, {"/home/me/Scans", "/home/me/Other"});
    EXPECT_EQ(app.settings.pinned_folders, std::vector<std::string>{"/home/me/Scans"});
    EXPECT_EQ(app.status, std::vector<std::string>{"Pinned Scans to Home"});
    EXPECT_EQ(pin_folder_dialog().kind, jobs::DialogKind::Folder);
}

}  // namespace
}  // namespace folionix::ui::folders_ui
