/*
 * Computes the tools panel's list height, its translated labels and the form preview switch. The
 * text functions build from the current language on each call, so a caller that keeps a result
 * must ask again after a language change.
 */
#include "ui/panels/tool_options.hpp"

#include <algorithm>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::panels {

float redact_tool_list_height(float available) {
    // With 200 available the list gets 148; with 100 the remaining 48 is raised to 80, so list and
    // row together then need more than the available height.
    return std::max(available - redact_row_room, redact_list_min_height);
}

std::string redaction_marks_label(std::uint64_t marks) {
    if (marks == 0)
        return {};
    return i18n::tr_plural(i18n::current_language(), marks, "{n} mark", "{n} marks");
}

std::string_view form_preview_label(bool previewing) {
    return previewing ? i18n::tr("Edit fields") : i18n::tr("Preview");
}

void toggle_form_preview(bool& previewing, settings::QuickTool& tool) {
    previewing = !previewing;
    // The flag is already flipped here, so this runs only on entering the preview.
    if (previewing)
        tool = settings::QuickTool{};
}

std::string planned_notice_text(std::string_view milestone) {
    return std::string(i18n::tr("Coming in milestone")) + " " + std::string(milestone) + ". " +
           std::string(i18n::tr("Items marked Ready work today."));
}

std::string group_status_text(const engine::ToolStatus& status) {
    switch (status.kind) {
        case engine::ToolStatus::Kind::Available:
            return std::string(i18n::tr("Available"));
        case engine::ToolStatus::Kind::Planned:
            return std::string(i18n::tr("Planned for milestone")) + " " +
                   std::string(status.milestone) + " \u2014 " +
                   std::string(i18n::tr("open to see what it will include"));
        // Leaves the switch for the final return, which also gives a kind outside the enum a text.
        case engine::ToolStatus::Kind::Optional:
            break;
    }
    return std::string(i18n::tr("Optional: needs an AI provider you configure"));
}

}  // namespace folionix::ui::panels
