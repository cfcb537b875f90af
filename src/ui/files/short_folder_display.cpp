/*
 * Shortens a file's folder for display: the home prefix is dropped, known cloud storage folders
 * under Library get a readable name, and the remaining components are joined by the separator. A
 * folder outside home, or an unknown home, is shown in full. The environment is read only by
 * home_folder_for_display; its result is meant to be usable as the `home` argument.
 */
#include "ui/files/short_folder_display.hpp"

#include <cstdlib>
#include <vector>

#include "base/utf8.hpp"
#include "jobs/path_text.hpp"

namespace folionix::ui::folders_ui {
namespace {

namespace fs = std::filesystem;

// The components of a path, without the empty one a trailing separator leaves.
std::vector<fs::path> components_of(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const auto& part : path) {
        // A kept empty part would make "/home/ann/" one component longer than "/home/ann" and
        // break the prefix comparison.
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

std::string cut_account(std::string_view account) {
    std::size_t chars = 0;
    std::size_t cut = 0;  // byte offset after the 31st character
    for (std::size_t at = 0; at < account.size(); ++chars) {
        // Counts characters but remembers a byte offset, so the cut never splits a UTF-8 sequence.
        // `cut` matters only for an account over the limit; one exactly at the limit stays whole.
        if (chars == kMaxCloudAccountChars - 1)
            cut = at;
        at += base::next_utf8(account, at).length;
    }
    if (chars <= kMaxCloudAccountChars)
        return std::string(account);
    return std::string(account.substr(0, cut)) + "\u2026";
}

// The text after the first hyphen, empty without one.
std::string_view after_hyphen(std::string_view text) {
    const auto hyphen = text.find('-');
    return hyphen == std::string_view::npos ? std::string_view{} : text.substr(hyphen + 1);
}

}  // namespace

std::string cloud_folder_display_name(std::string_view folder_name) {
    const std::string_view provider = folder_name.substr(0, folder_name.find('-'));
    std::string_view rest = after_hyphen(folder_name);
    std::string shown(provider);
    if (provider == "GoogleDrive") {
        shown = "Google Drive";
    } else if (provider == "OneDrive" && rest.substr(0, rest.find('-')) == "SharedLibraries") {
        shown = "SharePoint";
        rest = after_hyphen(rest);
    }
    const std::string_view account = rest.substr(0, rest.find('-'));
    if (account.empty())
        return shown;
    return shown + " \u00B7 " + cut_account(account);
}

std::string short_folder_display(const fs::path& file, const std::optional<fs::path>& home) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : file;
    if (!home)
        return jobs::path_text(folder);
    const auto base_parts = components_of(*home);
    const auto folder_parts = components_of(folder);
    if (base_parts.empty() || folder_parts.size() < base_parts.size())
        return jobs::path_text(folder);
    // Comparing whole components keeps "/home/anna" from matching the home "/home/ann", as a text
    // prefix would.
    for (std::size_t i = 0; i < base_parts.size(); ++i) {
        if (base_parts[i] != folder_parts[i])
            return jobs::path_text(folder);
    }
    std::vector<std::string> texts;
    for (std::size_t i = base_parts.size(); i < folder_parts.size(); ++i)
        texts.push_back(jobs::path_text(folder_parts[i]));
    if (texts.empty())
        return "~";

    std::string cloud;
    // Three components are needed because the third names the provider; the cloud name then
    // replaces all three, and "Library/CloudStorage/GoogleDrive-work/Plans" shows as "Google Drive
    // · work" followed by "Plans".
    if (texts.size() >= 3 && texts[0] == "Library") {
        if (texts[1] == "CloudStorage") {
            cloud = cloud_folder_display_name(texts[2]);
        } else if (texts[1] == "Mobile Documents" && texts[2] == "com~apple~CloudDocs") {
            cloud = "iCloud Drive";
        }
    }
    std::string shown;
    std::size_t first = 0;
    if (!cloud.empty()) {
        shown = cloud;
        first = 3;
    }
    for (std::size_t i = first; i < texts.size(); ++i) {
        if (!shown.empty())
            shown += kFolderDisplaySeparator;
        shown += texts[i];
    }
    return shown;
}

std::optional<fs::path> home_folder_for_display() {
    const char* home = std::getenv("HOME");
    // A relative or empty HOME is ignored, which makes the display fall back to full paths.
    if (home == nullptr || *home == '\0' || home[0] != '/')
        return std::nullopt;
    return fs::path(home);
}

}  // namespace folionix::ui::folders_ui
