#include "ui/combine/list_layout.hpp"

#include <algorithm>
#include <cmath>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::combine {

float default_layout_width(float available, float item_spacing) {
    return available - grip_column_width - 6 * item_spacing;
}

ColumnWidths default_column_widths(float layout_width) {
    const float rest = std::max(layout_width - 364, 260.0f);
    return {std::max(0.55f * rest, 140.0f), 170, 84, 110, std::max(0.45f * rest, 120.0f)};
}

bool widths_moved(const ColumnWidths& started, const ColumnWidths& reported) {
    for (std::size_t i = 0; i < started.size(); ++i) {
        if (std::fabs(started[i] - reported[i]) > 0.5f)
            return true;
    }
    return false;
}

std::array<settings::Column, 5> moved_column(std::array<settings::Column, 5> order,
                                             settings::Column moved, settings::Column target,
                                             bool after) {
    if (moved == target)
        return order;
    std::vector<settings::Column> rest;
    for (const settings::Column column : order) {
        if (column != moved)
            rest.push_back(column);
    }
    auto at = std::find(rest.begin(), rest.end(), target);
    if (at == rest.end())
        return order;
    rest.insert(after ? at + 1 : at, moved);
    std::copy(rest.begin(), rest.end(), order.begin());
    return order;
}

std::string taken_pages_label(const CombineEntry& entry, const CachedSelection& selection) {
    if (entry.problem)
        return "\u2014";
    const std::string total = std::to_string(entry.page_count);
    const auto* summary = std::get_if<SelectionSummary>(&selection);
    if (summary == nullptr)
        return i18n::fill_placeholders(i18n::tr("? of {n}"), {{"n", total}});
    return i18n::fill_placeholders(i18n::tr("{k} of {n}"),
                                   {{"k", std::to_string(summary->count)}, {"n", total}});
}

RowNotes row_notes(const CombineEntry& entry, const CachedSelection& selection, bool duplicate,
                   const std::string& collisions) {
    RowNotes notes;
    if (entry.problem)
        notes.problems.push_back(*entry.problem);
    if (const auto* message = std::get_if<std::string>(&selection))
        notes.problems.push_back(*message);
    notes.warnings = entry.warnings;
    if (duplicate)
        notes.warnings.emplace_back(i18n::tr("Added more than once"));
    if (!collisions.empty())
        notes.warnings.push_back(collisions);
    return notes;
}

}  // namespace folionix::ui::combine
