/*
 * Lays a subform's instances one below another, moving the run's shared cursor down and on to new
 * content areas as they fill. flow_subform calls itself for children that can flow too, places
 * table rows one at a time, and has the rest measured and placed as whole blocks. instance_count
 * decides how often an item repeats, and note_truncated_rows reports data rows beyond that number.
 * Placing must follow template order, because each step starts where the cursor and state were
 * left.
 */
#include <algorithm>

#include <fmt/format.h>

#include "xfa/item_names.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/layout/layout_helpers.hpp"

namespace folionix::xfa {
using namespace layout_rules;
namespace {

// A subform with a fixed height can't grow with its content, so it is placed as one block, as are
// the other layouts.
bool flows(const Subform& subform) {
    return (subform.layout == LayoutKind::Tb || subform.layout == LayoutKind::Table) &&
           !subform.common.h;
}

}  // namespace

std::uint64_t Layout::instance_count(const TemplateItem& item, std::string_view parent_path) const {
    const Subform* subform = subform_of(item);
    if (subform == nullptr)
        return 1;
    // The initial count holds unless the data has records. With 1 initial, 80 records and a
    // maximum of 60, n goes from 1 to 80 to 60, and the last line limits it to kMaxInstances, 50.
    std::uint64_t n = subform->occur_initial;
    // A missing maximum also differs from 1, so the data then decides the count. With a maximum of
    // 1 the data isn't asked.
    if (data_ != nullptr && subform->common.name && subform->occur_max != 1u) {
        const std::uint64_t records = data_instance_count(
            *data_, template_ref_to_data_path(form_.root, parent_path), *subform->common.name);
        if (records != 0)
            n = records;
    }
    if (subform->occur_max && *subform->occur_max < n)
        n = *subform->occur_max;
    // A count of 0 still lays out one instance.
    return n == 0 ? 1 : std::min(n, kMaxInstances);
}

void Layout::note_truncated_rows(const TemplateItem& item, std::string_view parent_path,
                                 std::uint64_t laid_out) {
    const Subform* subform = subform_of(item);
    // The same conditions under which instance_count looks at the data, so a subform limited to
    // one instance gives no note.
    if (subform == nullptr || data_ == nullptr || !subform->common.name || subform->occur_max == 1u)
        return;
    const std::uint64_t records = data_instance_count(
        *data_, template_ref_to_data_path(form_.root, parent_path), *subform->common.name);
    if (records > laid_out)
        note(
            fmt::format("{}: the data holds {} rows; only the first {} are laid out "
                        "(calculations see those)",
                        *subform->common.name, records, laid_out));
}

Result<void> Layout::flow_subform(const TemplateItem& item,
                                  std::optional<std::pair<double, double>> given,
                                  const LayoutContext& context, unsigned depth,
                                  std::uint64_t instance_base) {
    const Subform* subform = subform_of(item);
    // Past the depth limit the subform is skipped without an error, while too much work ends the
    // whole run.
    if (depth > kMaxContainerDepth || subform == nullptr)
        return {};
    if (work > kMaxLayoutWork)
        return std::unexpected(XfaError::message("the form is nested too deeply to lay out"));
    const bool unpaginated = state == AreaState::Unpaginated;
    // Skipped in the first content area of a page while that is still empty, as the break would
    // leave a blank page. It happens once, before the first instance.
    if (subform->break_before && !unpaginated && (state == AreaState::Used || content_area != 0)) {
        if (auto broke = break_to_new_page(); !broke)
            return broke;
    }
    const std::uint64_t count = instance_count(item, context.som_path);
    note_truncated_rows(item, context.som_path, count);
    const NodeCommon& common = subform->common;
    for (std::uint64_t m = 0; m < count; ++m) {
        const std::uint64_t index = instance_base + m;
        const LayoutContext own = child_context(context, common, index);
        // Read again for each instance, since placing the one before may have moved the run to
        // another content area.
        const bool paged = state != AreaState::Unpaginated;
        double x = paged ? content.x : 0;
        double available = paged ? content.w : 612;
        // A nested subform gets its position and width from its parent's inner box, not from the
        // page.
        if (given)
            std::tie(x, available) = *given;
        available = std::max(available, 1.0);
        double w = common.w.value_or(available);
        if (common.min_w)
            w = std::max(w, *common.min_w);
        // The maximum is applied after the minimum and so wins: a width of 300 with minimum 350
        // and maximum 320 ends at 320. A maximum of 0 or less is ignored.
        if (common.max_w && *common.max_w > 0 && *common.max_w <= w)
            w = *common.max_w;
        // std::clamp needs its lower bound not to exceed the upper; `available` is at least 1 by
        // now.
        w = std::clamp(w, 0.0, available);

        if (!flows(*subform)) {
            const Size size = measure(item, w, context, depth);
            if (auto placed = place_block(item, x, w, size.h, context, depth, index); !placed)
                return placed;
            continue;
        }
        const Margin& margin = common.margin;
        if (state != AreaState::Unpaginated)
            cursor += std::max(margin.top, 0.0);
        const double inner_w = std::max(w - margin.left - margin.right, 1.0);
        const double inner_x = x + margin.left;
        const unsigned inner = depth + 1;
        const std::vector<std::uint64_t> bases = sibling_indexes(subform->items);
        const bool table = subform->layout == LayoutKind::Table;
        const std::vector<double> columns =
            table ? column_widths(*subform, inner_w) : std::vector<double>{};
        // The leader is the table's first row child with the name overflow_leader gives. It is
        // repeated when rows move to a new area.
        const Subform* leader = nullptr;
        if (table && subform->overflow_leader)
            for (const TemplateItem& child : subform->items)
                if (const Subform* row = subform_of(child);
                    row && row->common.name == subform->overflow_leader &&
                    row->layout == LayoutKind::Row) {
                    leader = row;
                    break;
                }
        for (std::size_t i = 0; i < subform->items.size(); ++i) {
            const TemplateItem& child = subform->items[i];
            if (!takes_room(common_of(child)))
                continue;
            const Subform* child_subform = subform_of(child);
            if (child_subform && flows(*child_subform)) {
                // bases[i] is where the child's instance numbers start, so its own instances count
                // on from there.
                if (auto flowed =
                        flow_subform(child, std::pair{inner_x, inner_w}, own, inner, bases[i]);
                    !flowed)
                    return flowed;
                continue;
            }
            if (table && child_subform && child_subform->layout == LayoutKind::Row) {
                const std::uint64_t rows = instance_count(child, own.som_path);
                note_truncated_rows(child, own.som_path, rows);
                // The leader isn't repeated ahead of its own instances, which would show it twice.
                const bool repeat_leader = leader != nullptr && leader != child_subform;
                for (std::uint64_t r = 0; r < rows; ++r) {
                    double row_h = row_height(*child_subform, columns, inner_w, own, inner);
                    // An empty area takes the row however tall it is, since moving on would gain
                    // nothing. With content from 50 to 750 and the cursor at 740, a row of 20
                    // moves on, as 750.01 is less than 760.
                    if (state != AreaState::Empty &&
                        content.y + content.h + 0.01 < cursor + row_h) {
                        if (auto moved = next_content_area(); !moved)
                            return moved;
                        // The leader goes in at the new cursor and pushes it down, so the row
                        // follows below. It is placed as instance 0 each time.
                        if (repeat_leader) {
                            const double leader_h =
                                std::max(row_height(*leader, columns, inner_w, own, inner), 0.0);
                            if (auto placed =
                                    place_row(*leader, columns,
                                              {inner_x, cursor, inner_w, leader_h}, own, inner, 0);
                                !placed)
                                return placed;
                            cursor += leader_h;
                        }
                    }
                    row_h = std::max(row_h, 0.0);
                    if (auto placed =
                            place_row(*child_subform, columns, {inner_x, cursor, inner_w, row_h},
                                      own, inner, bases[i] + r);
                        !placed)
                        return placed;
                    cursor += row_h;
                    // Lets the next row's fit test move on to another area.
                    state = AreaState::Used;
                }
                continue;
            }
            const Size size = measure(child, inner_w, own, inner);
            if (auto placed = place_block(child, inner_x, size.w, size.h, own, inner, bases[i]);
                !placed)
                return placed;
        }
        if (state != AreaState::Unpaginated)
            cursor += std::max(margin.bottom, 0.0);
    }
    // Breaks once after the last instance, not between instances.
    if (subform->break_after) {
        if (auto broke = break_to_new_page(); !broke)
            return broke;
    }
    return {};
}

}  // namespace folionix::xfa
