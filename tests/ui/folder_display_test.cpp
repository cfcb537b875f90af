/*
 * Pins the text shown for a file's folder. short_folder_display takes the whole file path, drops
 * the file name and shortens what lies under the home folder, while cloud_folder_display_name
 * turns a single cloud folder name into a service and an account.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/files/short_folder_display.hpp"

namespace folionix::ui::folders_ui {
namespace {

TEST(ShortFolderDisplay, RelativeToHomeWithCloudFolders) {
    const std::optional<std::filesystem::path> home = "/home/ann";
    // Home is matched by whole path parts, so /home/anna is not inside /home/ann. Letter case
    // counts too: library is an ordinary folder, and so is CloudStorage with nothing below it. A
    // bare file name has no folder to show and comes back as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/Documents/Tax/a.pdf", "Documents \u203A Tax"},
        {"/home/ann/a.pdf", "~"},
        {"/srv/a.pdf", "/srv"},
        {"/home/anna/a.pdf", "/home/anna"},
        {"/home/ann/Library/CloudStorage/GoogleDrive-ann.lee/Reports/x.pdf",
         "Google Drive \u00B7 ann.lee \u203A Reports"},
        {"/home/ann/Library/CloudStorage/OneDrive-Personal/x.pdf", "OneDrive \u00B7 Personal"},
        {"/home/ann/Library/CloudStorage/OneDrive-SharedLibraries-Contoso/x.pdf",
         "SharePoint \u00B7 Contoso"},
        {"/home/ann/Library/CloudStorage/Dropbox/x.pdf", "Dropbox"},
        {"/home/ann/Library/Mobile Documents/com~apple~CloudDocs/Notes/x.pdf",
         "iCloud Drive \u203A Notes"},
        {"/home/ann/library/CloudStorage/Dropbox/x.pdf",
         "library \u203A CloudStorage \u203A Dropbox"},
        {"/home/ann/Library/CloudStorage/x.pdf", "Library \u203A CloudStorage"},
        {"a.pdf", "a.pdf"},
    };
    for (const auto& [file, shown] : cases)
        EXPECT_EQ(short_folder_display(file, home), shown) << file;

    // With no home folder known, the path stays absolute.
    EXPECT_EQ(short_folder_display("/home/ann/Documents/a.pdf", std::nullopt),
              "/home/ann/Documents");
    // The trailing slash gives the home path an empty last part, which must not stop it from
    // matching.
    EXPECT_EQ(short_folder_display("/home/ann/Docs/a.pdf", std::filesystem::path("/home/ann/")),
              "Docs");
    // Folder names are shown, not trusted: broken UTF-8 becomes U+FFFD.
    EXPECT_EQ(short_folder_display("/home/ann/\xFF/a.pdf", home), "\uFFFD");
}

TEST(ShortFolderDisplay, CloudFolderNames) {
    // An account of 32 characters stays whole; one of 33 is cut to 31 plus the ellipsis, so the
    // result never passes 32. An empty account, as in Box-, leaves no separator behind.
    const std::pair<std::string, std::string> cases[] = {
        {"GoogleDrive-ann.lee", "Google Drive \u00B7 ann.lee"},
        {"GoogleDrive", "Google Drive"},
        {"OneDrive-SharedLibraries", "SharePoint"},
        {"OneDrive-Personal-extra", "OneDrive \u00B7 Personal"},
        {"Box-", "Box"},
        {"Dropbox-" + std::string(40, 'a'), "Dropbox \u00B7 " + std::string(31, 'a') + "\u2026"},
        {"Dropbox-" + std::string(32, 'a'), "Dropbox \u00B7 " + std::string(32, 'a')},
        {"X-" + std::string(33, 'a'), "X \u00B7 " + std::string(31, 'a') + "\u2026"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(cloud_folder_display_name(name), shown) << name;
}

}  // namespace
}  // namespace folionix::ui::folders_ui
