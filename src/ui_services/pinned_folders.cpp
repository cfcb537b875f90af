/*
 * Adds a folder to the pinned list in the settings and words the result for the user. The checks
 * run in the order path, duplicate, limit, and the app is changed only after all three have
 * passed.
 */
#include "ui_services/pinned_folders.hpp"

#include <algorithm>
#include <filesystem>

#include "i18n/placeholders.hpp"
#include "settings/services.hpp"

namespace folionix::ui::folders_ui {

std::string folder_display_name(std::string_view folder) {
    const std::size_t slash = folder.find_last_of('/');
    // "/srv/photos" gives "photos"; a text ending in a slash has no last component to cut out and
    // is returned whole.
    if (slash == std::string_view::npos || slash + 1 == folder.size())
        return std::string(folder);
    return std::string(folder.substr(slash + 1));
}

PinOutcome pin_folder(settings::App& app, std::string_view folder) {
    const auto normal = settings::normalize_pinned_folder(folder);
    if (!normal || !std::filesystem::path(*normal).is_absolute()) {
        return {false, std::string(i18n::tr("Choose a folder on this computer to pin"))};
    }
    const std::string name = folder_display_name(*normal);
    auto& pinned = app.settings.pinned_folders;
    // Compared in normalized form, which is also the form stored. This comes before the limit, so
    // pinning a folder again still succeeds when the list is full.
    if (std::find(pinned.begin(), pinned.end(), *normal) != pinned.end()) {
        return {true, i18n::fill_placeholders(i18n::tr("{folder} is already pinned to Home"),
                                              {{"folder", name}})};
    }
    if (pinned.size() >= max_pinned_folders) {
        return {false,
                i18n::fill_placeholders(i18n::tr("You can pin up to {n} folders. Unpin one first."),
                                        {{"n", std::to_string(max_pinned_folders)}})};
    }
    pinned.push_back(*normal);
    app.pinned_rescan_requested = true;
    return {true, i18n::fill_placeholders(i18n::tr("Pinned {folder} to Home"), {{"folder", name}})};
}

jobs::DialogRequest pin_folder_dialog() {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Folder;
    request.title = std::string(i18n::tr("Pin a folder to Home"));
    return request;
}

}  // namespace folionix::ui::folders_ui
