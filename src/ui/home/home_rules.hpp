#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/tool_types.hpp"
#include "ui_services/folders_ui.hpp"

// What the Home screen shows, worked out apart from drawing it.
namespace folionix::ui::home {

// A file's size as the Home lists show it: "1.5 MB" from 1 MiB up, "2.0 KB" from 1 KiB up (one
// decimal, untranslated), else "{n} byte" / "{n} bytes" counted and translated.
std::string size_label(std::uint64_t bytes);

// Two details of one row joined by a middle dot with two spaces on each side, untranslated.
std::string detail_line(std::string_view first, std::string_view second);

// How long ago a time (nanoseconds since 1970) was at `now`: "just now", "{n} min ago",
// "{n} h ago", "yesterday", "{n} days ago" (translated, counted), else the date as 2024-03-05
// (UTC; a time before 1970 reads 1970-01-01). A time in the future reads "just now".
std::string relative_time_label(std::int64_t time, std::int64_t now);
// The time as its UTC date and minute, "2024-03-05 09:07 UTC"; before 1970, 1970-01-01 00:00 UTC.
std::string utc_minute_label(std::int64_t time);

// The note a pinned folder shows instead of its files, English: not scanned yet, unavailable,
// empty; none when it has files to list.
std::optional<std::string_view> folder_state_note(const folders_ui::FolderScan* scan);

// The file rows and the link under one pinned folder.
inline constexpr std::size_t collapsed_rows = 8;
struct FolderRows {
    std::size_t shown = 0;
    std::size_t hidden = 0;      // "Show {n} more"
    bool show_less = false;      // "Show less"
    bool newest_note = false;    // "The newest {n} of {total} PDFs"
    bool link_row() const { return hidden > 0 || show_less || newest_note; }
};
FolderRows folder_rows(std::size_t files, std::uint64_t found, bool expanded);

// The tool groups of the recommended-tools card, in their order, those the catalogue has.
std::vector<const engine::ToolGroup*> recommended_groups();
// The first three tool labels of the group's first section, translated, joined by " · ".
std::string tile_summary(const engine::ToolGroup& group);

}  // namespace folionix::ui::home
