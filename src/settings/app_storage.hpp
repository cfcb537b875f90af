#pragma once

#include "platform/error.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::settings {

// The window's key-value storage file "app.ron": a map of texts, such as the settings record
// under "folionix" and the window placement under "window".
class AppStorage {
public:
    // The storage read from its file; empty when the file is missing or unreadable.
    static AppStorage load(const std::filesystem::path& file);
    // Reads the text form; nothing when it isn't a map of strings.
    static std::optional<AppStorage> parse(std::string_view text);

    std::string to_text() const;
    // Replaces the file whole, readable by the user only (it holds signatures and trust roots).
    platform::Result<void> save(const std::filesystem::path& file) const;

    std::optional<std::string> get(std::string_view key) const;
    void set(std::string_view key, std::string value);
    void remove(std::string_view key);

    // The stored settings text: "folionix", or the older key "printtolvo" when that is absent.
    std::optional<std::string> settings_text() const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

inline constexpr std::string_view kStorageFileName = "app.ron";
inline constexpr std::string_view kSettingsKey = "folionix";
inline constexpr std::string_view kOldSettingsKey = "printtolvo";
inline constexpr std::string_view kWindowKey = "window";
// A storage file is a few settings texts; refuse to read anything far larger.
inline constexpr std::uintmax_t kMaxStorageBytes = 256u << 20;

}  // namespace folionix::settings
