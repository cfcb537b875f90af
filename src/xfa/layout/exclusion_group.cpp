/*
 * Places the fields of an exclusion group inside its rectangle and tells each one whether it is
 * the selected member. The group's value is read from the data once, the members are measured into
 * cells, and each cell then goes to place_field with a GroupMember that carries the shared group
 * name and the field's own on value.
 */
#include <algorithm>

#include "base/white_space.hpp"
#include "xfa/item_names.hpp"
#include "xfa/layout/field_widget.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/layout/layout_helpers.hpp"

namespace folionix::xfa {
using namespace layout_rules;
namespace {

// The trimmed text of the data element at the path; none when it is missing or blank.
std::optional<std::string> group_value(const DataElement& root,
                                       const std::vector<SomSegment>& path) {
    const DataElement* node = data_element_at(root, path);
    if (node == nullptr)
        return std::nullopt;
    const std::string_view text = base::trim_white_space(node->text);
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

}  // namespace

Result<void> Layout::place_exclusion_group(const ExclGroup& group, const Rect& rect,
                                           const LayoutContext& context, unsigned depth,
                                           std::uint64_t index) {
    // Drawn before the members so that its fill lies beneath them.
    if (group.common.border) {
        if (auto drawn = draw_border(*group.common.border, rect); !drawn)
            return drawn;
    }
    const LayoutContext members = child_context(context, group.common, index);
    std::optional<std::string> value;
    // The path in members already ends with a named group's own step, so the lookup goes to the
    // group's element and not to its container's. Without data no member is selected.
    if (data_ != nullptr)
        value = group_value(*data_, template_ref_to_data_path(form_.root, members.som_path));
    // Made once, ahead of the loop, because every member must carry the same name.
    const std::string group_name = unique_field_name(group.common.name.value_or("group"));

    std::vector<TemplateItem> items;
    items.reserve(group.fields.size());
    for (const Field& field : group.fields)
        items.emplace_back(field);
    const Margin& margin = group.common.margin;
    const double available = std::max(rect.w - margin.left - margin.right, 0.0);
    std::vector<FlowCell> entries;
    if (group.layout == LayoutKind::Position || group.layout == LayoutKind::Tb) {
        double y = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const NodeCommon& common = common_of(items[i]);
            if (!takes_room(common))
                continue;
            if (group.layout == LayoutKind::Position) {
                // A member at x 150 in 200 points of room is measured at 50; the floor of 1 covers
                // an x at or past the right edge.
                const double width = common.x ? std::max(available - *common.x, 1.0) : available;
                const Size size = measure(items[i], width, members, depth + 1);
                // The anchor is a share of the measured size, so x 100 with width 40 and anchor_h
                // 0.5 puts the left edge at 80. This is why measuring comes first.
                entries.push_back({i, 0, common.x.value_or(0) - common.anchor_h * size.w,
                                   common.y.value_or(0) - common.anchor_v * size.h, size.w,
                                   std::max(size.h, 0.0)});
            } else {
                const Size size = measure(items[i], available, members, depth + 1);
                entries.push_back({i, 0, 0, y, size.w, std::max(size.h, 0.0)});
                y += std::max(size.h, 0.0);
            }
        }
    } else {
        double height = 0;
        entries = flow_cells(items, available, members, depth, height);
    }
    // Counted over all members, also those that take no room, so an index does not depend on what
    // is shown.
    const std::vector<std::uint64_t> bases = sibling_indexes(items);
    for (const FlowCell& entry : entries) {
        if (entry.child >= group.fields.size())
            continue;
        const Field& field = group.fields[entry.child];
        GroupMember member;
        member.group_name = group_name;
        // The number is the field's place in the group from 1, so a skipped member does not
        // renumber those after it.
        member.on_value = check_on_value(field, std::to_string(entry.child + 1));
        member.tooltip = field.tooltip ? field.tooltip : group.tooltip;
        // An exact comparison: members with the same on value would all be selected, and a missing
        // or blank group value selects none.
        member.selected = value && *value == member.on_value;
        // Cell positions are relative to the area inside the margins.
        const Rect at{rect.x + margin.left + entry.x, rect.y + margin.top + entry.y, entry.w,
                      entry.h};
        if (auto placed = place_field(field, at, members, &member, bases[entry.child]); !placed)
            return placed;
    }
    return {};
}

}  // namespace folionix::xfa
