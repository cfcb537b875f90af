#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/settings_record.hpp"

// Which files of the last session open again at start-up, and where each one lands.
namespace folionix::ui::files {

// Where a reopened file's tab goes once the file arrived.
struct SessionPlace {
    std::uint64_t page = 0;
    // False for the files after the one that was active, so the active file stays in front.
    bool activate = true;

    bool operator==(const SessionPlace&) const = default;
};

struct SessionReopen {
    std::string path;
    SessionPlace place;

    bool operator==(const SessionReopen&) const = default;
};

// The path made absolute against the current folder, as text; none when it cannot be.
std::optional<std::string> absolute_path_text(const std::string& path);

// The session's entries to open, in tab order. Left out: entries whose path equals a skipped
// path exactly (files named on the command line, files with a recovery snapshot), entries that
// name no regular file (missing, a folder, a symbolic link, unreadable attributes) and files a
// tab already shows (`shown`, absolute paths).
std::vector<SessionReopen> session_reopen_plan(const settings::Workspace& session,
                                               std::span<const std::string> skipped,
                                               std::span<const std::string> shown);

}  // namespace folionix::ui::files
