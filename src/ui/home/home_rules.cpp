/*
 * Builds the texts and row counts of the Home screen from plain values, folder scans and the tools
 * catalogue. Labels that go through i18n come back translated in the current language, while
 * folder_state_note returns English text. Both time labels share utc_parts, so their dates agree
 * on UTC and on the 1970 floor.
 */
#include "ui/home/home_rules.hpp"

#include <algorithm>
#include <array>
#include <ctime>

#include <fmt/format.h>

#include "engine/commands/tools_catalogue.hpp"
#include "i18n/lookup.hpp"
#include "ui/menus/popup_rules.hpp"

namespace folionix::ui::home {

namespace {

// The order here is the order of the groups returned by recommended_groups.
constexpr std::array<std::string_view, 5> recommended_ids = {"organize", "comment", "form", "edit",
                                                             "protect"};
constexpr std::size_t summary_tools = 3;

// Calendar parts of a time in nanoseconds since 1970, in UTC; earlier times count as 1970.
std::tm utc_parts(std::int64_t time) {
    // Clamping comes before the division, so a negative time becomes second 0.
    const std::time_t seconds = static_cast<std::time_t>(std::max<std::int64_t>(time, 0) / 1'000'000'000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return utc;
}

std::string counted(std::uint64_t n, std::string_view one, std::string_view other) {
    return i18n::tr_plural(i18n::current_language(), n, one, other);
}

}  // namespace

// The same label as an attachment's, so a file reads alike on Home and in the attachments list.
std::string size_label(std::uint64_t bytes) {
    return menus::attachment_size_text(bytes);
}

std::string detail_line(std::string_view first, std::string_view second) {
    return fmt::format("{}  \u00b7  {}", first, second);
}

std::string relative_time_label(std::int64_t time, std::int64_t now) {
    constexpr std::int64_t second = 1'000'000'000;
    // A future time gets age 0 instead of a negative one, which would also turn huge in the
    // unsigned casts below.
    const std::int64_t age = now > time ? (now - time) / second : 0;
    if (age < 60) return std::string(i18n::tr("just now"));
    if (age < 3600) return counted(static_cast<std::uint64_t>(age / 60), "{n} min ago", "{n} min ago");
    if (age < 86400) return counted(static_cast<std::uint64_t>(age / 3600), "{n} h ago", "{n} h ago");
    // Days are whole spans of 24 hours, not calendar days: an age of 47 hours gives 1 and reads
    // "yesterday", and 7 days or more fall through to the date.
    const std::int64_t days = age / 86400;
    if (days == 1) return std::string(i18n::tr("yesterday"));
    if (days < 7) return counted(static_cast<std::uint64_t>(days), "{n} day ago", "{n} days ago");
    const std::tm utc = utc_parts(time);
    // tm_year counts from 1900 and tm_mon from 0.
    return fmt::format("{:04}-{:02}-{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

std::string utc_minute_label(std::int64_t time) {
    const std::tm utc = utc_parts(time);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02} UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min);
}

std::optional<std::string_view> folder_state_note(const folders_ui::FolderScan* scan) {
    if (scan == nullptr) return "Looking for PDFs…";
    // This is tested before the empty list, so a folder that could not be read is not reported as
    // having no PDFs.
    if (scan->unreadable)
        return "This folder isn't available right now. It may have moved, or its drive or cloud "
               "sync is offline.";
    if (scan->files.empty()) return "No PDFs in this folder yet";
    return std::nullopt;
}

// `files` is the number available to list and `found` the total. With 20 files of 50 found, the
// collapsed list shows 8 and hides 12; expanded, it shows 20, hides none and sets both show_less
// and newest_note.
FolderRows folder_rows(std::size_t files, std::uint64_t found, bool expanded) {
    FolderRows rows;
    rows.shown = expanded ? files : std::min(collapsed_rows, files);
    // `shown` never exceeds `files`, so this unsigned subtraction cannot wrap.
    rows.hidden = files - rows.shown;
    rows.show_less = expanded && files > collapsed_rows;
    rows.newest_note = expanded && found > files;
    return rows;
}

std::vector<const engine::ToolGroup*> recommended_groups() {
    std::vector<const engine::ToolGroup*> groups;
    for (std::string_view id : recommended_ids) {
        if (const engine::ToolGroup* group = engine::tools_catalogue::find_group(id))
            groups.push_back(group);
    }
    return groups;
}

std::string tile_summary(const engine::ToolGroup& group) {
    std::string summary;
    // Calling front() on an empty list would be undefined, so a group without sections gets an
    // empty summary.
    if (group.sections.empty()) return summary;
    const auto& tools = group.sections.front().tools;
    for (std::size_t i = 0; i < std::min(summary_tools, tools.size()); ++i) {
        if (i > 0) summary += " \u00b7 ";
        summary += i18n::tr(tools[i].label);
    }
    return summary;
}

}  // namespace folionix::ui::home
