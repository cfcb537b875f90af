/*
 * Checks the key and text storage that keeps settings and window state in one file. One test saves
 * awkward texts, loads them again and looks at the file's permissions; the other parses small
 * documents to pin the accepted syntax and which key supplies the settings.
 */
#include "settings/app_storage.hpp"
#include "settings/settings_json.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace folionix::settings;
namespace fs = std::filesystem;

TEST(AppStorage, RoundTripsAnyTextsThroughItsFile) {
    // The process id keeps runs at the same time out of each other's folder.
    const auto dir = fs::temp_directory_path() / ("folionix-storage-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto file = dir / kStorageFileName;
    AppStorage storage;
    storage.set(kWindowKey, "(x: 1)");
    // Quotes, a backslash, a control character and a non-ASCII letter must all survive escaping on
    // save and unescaping on load.
    storage.set(kSettingsKey, settings_json(App{}) + "\n\t\"\\ \x01 é");
    ASSERT_TRUE(storage.save(file));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; the owner alone may read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const AppStorage back = AppStorage::load(file);
    EXPECT_EQ(back.get(kSettingsKey), storage.get(kSettingsKey));
    EXPECT_EQ(back.get(kWindowKey), "(x: 1)");
    fs::remove_all(dir);
}

TEST(AppStorage, OlderKeyIsReadOnlyWhenTheCurrentOneIsAbsent) {
    auto old_only = AppStorage::parse(R"({"printtolvo": "{\"theme\":\"Dark\"}", "window": ""})");
    ASSERT_TRUE(old_only);
    EXPECT_EQ(old_only->settings_text(), R"({"theme":"Dark"})");
    // The comma after the last entry is accepted as well.
    auto both = AppStorage::parse("{\"printtolvo\": \"old\", \"folionix\": \"new\",}");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->settings_text(), "new");
    EXPECT_EQ(AppStorage::parse("{}")->settings_text(), std::nullopt);
    EXPECT_EQ(AppStorage::parse(R"({"a": "\u{e9}"})")->get("a"), "é");
    for (const char* bad : {"", "{", R"({"a": 1})", R"({"a" "b"})", R"({"a": "b"} x)", R"({"a": "\q"})"}) {
        EXPECT_FALSE(AppStorage::parse(bad)) << bad;
    }
    // A file that can't be read loads as a storage without the key, not as a failure.
    EXPECT_EQ(AppStorage::load("/nonexistent/app.ron").get(kSettingsKey), std::nullopt);
}
