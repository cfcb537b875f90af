/*
 * Plans which session files to reopen by filtering the stored list in order. Skipped paths are
 * matched as stored, while shown and already planned files are matched by absolute text, so one
 * file listed under a relative and an absolute spelling can open once.
 */
#include "ui/files/session_reopen.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace folionix::ui::files {

namespace {

bool names_regular_file(const std::string& path) {
    std::error_code error;
    // Not followed: a link or junction in a stored session is not reopened through.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return !error && status.type() == std::filesystem::file_type::regular;
}

bool listed(std::span<const std::string> list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace

std::optional<std::string> absolute_path_text(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return std::nullopt;
    return absolute.string();
}

std::vector<SessionReopen> session_reopen_plan(const settings::Workspace& session,
                                               std::span<const std::string> skipped,
                                               std::span<const std::string> shown) {
    std::vector<SessionReopen> plan;
    std::vector<std::string> planned;
    bool active_planned = false;
    for (const settings::Workspace::File& file : session.files) {
        if (listed(skipped, file.path) || !names_regular_file(file.path)) continue;
        const std::optional<std::string> absolute = absolute_path_text(file.path);
        // A path that cannot be made absolute bypasses the duplicate check and is still planned.
        if (absolute && (listed(shown, *absolute) || listed(planned, *absolute))) continue;
        // The flag is read before this entry can set it, so the active file itself still
        // activates: with A, B, C and B active, the values are true, true, false.
        plan.push_back({file.path, {file.page, !active_planned}});
        if (absolute) planned.push_back(*absolute);
        if (session.active && *session.active == file.path) active_planned = true;
    }
    return plan;
}

}  // namespace folionix::ui::files
