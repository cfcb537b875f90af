/*
 * Turns measured items into page items at fixed rectangles. place_item dispatches by kind;
 * containers measure their children, work out a rectangle for each and call place_item again, one
 * level deeper. Row and flow positions come from measure_row and the flow functions, which the
 * measuring code calls too, so measured and placed heights rest on the same arithmetic. A failure
 * in any step is passed straight up and ends the placing.
 */
#include <algorithm>

#include "xfa/item_names.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/layout/layout_helpers.hpp"

namespace folionix::xfa {
using namespace layout_rules;
// Uses the declared widths, or else splits the width evenly by the largest number of items in any
// child subform. Rows of 2, 4 and 3 items in a width of 200 give four columns of 50. n starts at
// 1, so the division holds for an empty subform.
std::vector<double> column_widths(const Subform& subform, double available) {
    if (!subform.column_widths.empty())
        return subform.column_widths;
    std::size_t n = 1;
    for (const TemplateItem& child : subform.items)
        if (kind_of(child) == ItemKind::Subform)
            n = std::max(n, std::get<base::Boxed<Subform>>(child)->items.size());
    return std::vector<double>(n, available / static_cast<double>(n));
}

// Expects callers to have left out hidden and inactive items, as it tests for invisible ones
// alone: those had their room measured but draw nothing. Items beyond the depth limit are skipped
// without an error.
Result<void> Layout::place_item(const TemplateItem& item, const Rect& rect,
                                const LayoutContext& context, unsigned depth,
                                std::uint64_t instance) {
    if (depth > kMaxContainerDepth || common_of(item).presence == Presence::Invisible)
        return {};
    switch (kind_of(item)) {
        case ItemKind::Area: {
            const Area& area = *std::get<base::Boxed<Area>>(item);
            return place_children_positioned(area.items, rect,
                                             child_context(context, area.common, instance), depth);
        }
        case ItemKind::Field: {
            // The item count before placing marks where the field's items begin, so that
            // record_keep_span can tie them together as one span.
            const std::size_t before = pages.empty() ? 0 : pages.back().items.size();
            if (auto placed = place_field(std::get<Field>(item), rect, context, nullptr, instance);
                !placed)
                return placed;
            record_keep_span(before, rect.y, rect.h);
            return {};
        }
        case ItemKind::ExclGroup:
            return place_exclusion_group(std::get<ExclGroup>(item), rect, context, depth, instance);
        case ItemKind::Draw:
            return place_draw(std::get<Draw>(item), rect, context);
        case ItemKind::Subform:
            return place_subform(*std::get<base::Boxed<Subform>>(item), rect, context, depth,
                                 instance);
    }
    return {};
}

// Offsets each child from the corner of the box by its x and y, which locate its anchor point and
// not necessarily its top left corner.
Result<void> Layout::place_children_positioned(const std::vector<TemplateItem>& children,
                                               const Rect& box, const LayoutContext& context,
                                               unsigned depth) {
    const std::vector<std::uint64_t> bases = sibling_indexes(children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TemplateItem& child = children[i];
        const NodeCommon& common = common_of(child);
        if (!takes_room(common))
            continue;
        const Size size =
            measure(child, std::max(box.w - common.x.value_or(0), 1.0), context, depth + 2);
        const double h = std::max(size.h, 0.0);
        // With box.x 100, x 30, a width of 20 and anchor_h 0.5, the child's left edge lands at
        // 120.
        const Rect at{box.x + common.x.value_or(0) - common.anchor_h * size.w,
                      box.y + common.y.value_or(0) - common.anchor_v * h, size.w, h};
        if (auto placed = place_item(child, at, context, depth + 2, bases[i]); !placed)
            return placed;
    }
    return {};
}

// Records the item's border on the full rectangle first, then its value inside the margins. Text
// and pictures also get a keep span, which takes in the border because the count is read before it
// is drawn.
Result<void> Layout::place_draw(const Draw& draw, const Rect& rect, const LayoutContext& context) {
    const std::size_t before = pages.empty() ? 0 : pages.back().items.size();
    if (draw.common.border) {
        if (auto drawn = draw_border(*draw.common.border, rect); !drawn)
            return drawn;
    }
    const LayoutContext style = inherit_text_style(context, draw.common);
    const Rect box = inset(rect, draw.common.margin);
    bool keep = false;
    if (const auto* border = std::get_if<Border>(&draw.value)) {
        if (auto drawn = draw_border(*border, box); !drawn)
            return drawn;
    } else if (std::holds_alternative<std::string>(draw.value) ||
               std::holds_alternative<RichText>(draw.value)) {
        auto drawn = draw_text_box(draw.value, box, style);
        if (!drawn)
            return std::unexpected(drawn.error());
        keep = true;
    } else if (const auto* image = std::get_if<ImageContent>(&draw.value)) {
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(image->data);
        if (auto placed = place_picture(std::move(bytes), image->content_type, box); !placed)
            return placed;
        keep = true;
    } else if (const auto* line = std::get_if<LineContent>(&draw.value)) {
        const Edge& edge = line->edge;
        if (edge.presence != Presence::Hidden && edge.thickness > 0) {
            LineItem item;
            item.x1 = box.x;
            item.x2 = box.x + box.w;
            // y grows downwards, so a rising line starts at the lower edge: with box.y 10 and a
            // height of 20 it runs from 30 up to 10.
            item.y1 = line->rising ? box.y + box.h : box.y;
            item.y2 = line->rising ? box.y : box.y + box.h;
            // Thin lines are raised to 0.1 and thick ones cut to 20; a thickness of zero has
            // already been left out above.
            item.width = std::clamp(edge.thickness, 0.1, 20.0);
            item.colour = edge.color;
            item.dashed = edge.stroke == Stroke::Dashed;
            if (auto recorded = record_item(item); !recorded)
                return recorded;
        }
    }
    if (keep)
        record_keep_span(before, rect.y, rect.h);
    return {};
}

// Sets out the children by the subform's layout kind. Each case must advance by the same heights
// that subform_inner_height adds up, or the contents would no longer match the measured box.
Result<void> Layout::place_subform(const Subform& subform, const Rect& rect,
                                   const LayoutContext& context, unsigned depth,
                                   std::uint64_t instance) {
    // place_row draws a row's border itself, so drawing it here too would record it twice.
    if (subform.common.border && subform.layout != LayoutKind::Row) {
        if (auto drawn = draw_border(*subform.common.border, rect); !drawn)
            return drawn;
    }
    const LayoutContext own = child_context(context, subform.common, instance);
    const std::vector<std::uint64_t> bases = sibling_indexes(subform.items);
    const Rect box = inset(rect, subform.common.margin);
    switch (subform.layout) {
        case LayoutKind::Position:
            return place_children_positioned(subform.items, box, own, depth);
        case LayoutKind::Tb: {
            double y = box.y;
            for (std::size_t i = 0; i < subform.items.size(); ++i) {
                const TemplateItem& child = subform.items[i];
                if (!takes_room(common_of(child)))
                    continue;
                // One measurement serves all instances of the child, so they share a height.
                // Starting at y 100 with a height of 20, three instances sit at 100, 120 and 140,
                // and the next child starts at 160.
                const Size size = measure(child, box.w, own, depth + 1);
                const double h = std::max(size.h, 0.0);
                const std::uint64_t count = instance_count(child, own.som_path);
                for (std::uint64_t m = 0; m < count; ++m) {
                    // Adding m to the child's base index gives each instance an index of its own.
                    if (auto placed =
                            place_item(child, {box.x, y, size.w, h}, own, depth + 1, bases[i] + m);
                        !placed)
                        return placed;
                    y += h;
                }
            }
            return {};
        }
        case LayoutKind::Table: {
            const std::vector<double> columns = column_widths(subform, box.w);
            double y = box.y;
            for (std::size_t i = 0; i < subform.items.size(); ++i) {
                const TemplateItem& child = subform.items[i];
                if (!takes_room(common_of(child)))
                    continue;
                const bool row = kind_of(child) == ItemKind::Subform &&
                                 std::get<base::Boxed<Subform>>(child)->layout == LayoutKind::Row;
                if (row) {
                    const Subform& cells = *std::get<base::Boxed<Subform>>(child);
                    double h = 0;
                    // The row's height is needed before its rectangle can be formed. The cells
                    // returned here are dropped, and place_row works them out again.
                    measure_row(cells, columns, box.w, own, depth + 1, h);
                    h = std::max(h, 0.0);
                    if (auto placed = place_row(cells, columns, {box.x, y, box.w, h}, own,
                                                depth + 1, bases[i]);
                        !placed)
                        return placed;
                    y += h;
                } else {
                    // A child that is not a row ignores the columns and is measured against the
                    // full table width.
                    const Size size = measure(child, box.w, own, depth + 1);
                    const double h = std::max(size.h, 0.0);
                    if (auto placed =
                            place_item(child, {box.x, y, size.w, h}, own, depth + 1, bases[i]);
                        !placed)
                        return placed;
                    y += h;
                }
            }
            return {};
        }
        case LayoutKind::Row:
            // place_row gets the outer rectangle and the parent's context because it applies the
            // row's margins and derives the child context itself. Passing box and own would apply
            // both twice.
            return place_row(subform, column_widths(subform, box.w), rect, context, depth,
                             instance);
        case LayoutKind::LrTb:
        case LayoutKind::RlTb: {
            double height = 0;
            const std::vector<FlowCell> cells =
                flow_positions(subform.items, box.w, own, depth, own.som_path, height);
            for (const FlowCell& cell : cells) {
                const double x = subform.layout == LayoutKind::LrTb
                                     ? box.x + cell.x
                                     : box.x + box.w - cell.x - cell.w;
                if (auto placed =
                        place_item(subform.items[cell.child], {x, box.y + cell.y, cell.w, cell.h},
                                   own, depth + 1, bases[cell.child] + cell.instance);
                    !placed)
                    return placed;
            }
            return {};
        }
    }
    return {};
}

// For callers that need the height and not the cells.
double Layout::row_height(const Subform& row, const std::vector<double>& columns, double available,
                          const LayoutContext& context, unsigned depth) {
    double height = 0;
    measure_row(row, columns, available, context, depth, height);
    return height;
}

// Gives each cell that takes room an x offset from the row's inner left edge, a width from the
// columns and its own measured height. The row's outer height, margins and limits included, is
// returned through height.
std::vector<RowCell> Layout::measure_row(const Subform& row, const std::vector<double>& columns,
                                         double available, const LayoutContext& context,
                                         unsigned depth, double& height) {
    LayoutContext style = inherit_text_style(context, row.common);
    std::vector<RowCell> cells;
    std::size_t column = 0;
    double used = 0;
    double tallest = 0;
    for (std::size_t i = 0; i < row.items.size(); ++i) {
        const TemplateItem& cell = row.items[i];
        const NodeCommon& common = common_of(cell);
        // A skipped cell uses up no column, so the cells after it move to the left.
        if (!takes_room(common))
            continue;
        // A span of 0 counts as 1, so each cell advances the column.
        const std::size_t span = std::max(common.col_span, 1u);
        double w = 0;
        if (column < columns.size()) {
            // With columns of 50, 60 and 70, a cell at column 1 spanning two is 130 wide. A span
            // past the last column gets just the columns that are left.
            const std::size_t end = std::min(columns.size(), column + span);
            for (std::size_t c = column; c < end; ++c)
                w += columns[c];
        } else if (common.w) {
            w = *common.w;
        } else {
            // A cell beyond the last column without a width of its own takes what remains of the
            // row, but at least 1.
            w = std::max(available - used, 1.0);
        }
        const double h = std::max(measure(cell, w, style, depth + 1).h, 0.0);
        cells.push_back({i, used, 0, w, h});
        column += span;
        used += w;
        tallest = std::max(tallest, h);
    }
    const NodeCommon& common = row.common;
    // The limits bind a fixed height too, as they do for a measured item: a row must be as
    // high in a table as when it is measured alone.
    double h = common.h ? *common.h : tallest + common.margin.top + common.margin.bottom;
    if (common.min_h)
        h = std::max(h, *common.min_h);
    if (common.max_h && *common.max_h > 0 && *common.max_h <= h)
        h = *common.max_h;
    height = std::max(h, 0.0);
    return cells;
}

// Places the cells side by side inside the row's margins. The height comes from rect, which the
// caller has already settled, so the height from measure_row is not used.
Result<void> Layout::place_row(const Subform& row, const std::vector<double>& columns,
                               const Rect& rect, const LayoutContext& context, unsigned depth,
                               std::uint64_t instance) {
    if (depth > kMaxContainerDepth)
        return {};
    if (row.common.border) {
        if (auto drawn = draw_border(*row.common.border, rect); !drawn)
            return drawn;
    }
    const LayoutContext own = child_context(context, row.common, instance);
    const Margin& margin = row.common.margin;
    const double inner_w = std::max(rect.w - margin.left - margin.right, 0.0);
    double height = 0;
    const std::vector<RowCell> cells = measure_row(row, columns, inner_w, own, depth, height);
    const std::vector<std::uint64_t> bases = sibling_indexes(row.items);
    const double inner_h = std::max(rect.h - margin.top - margin.bottom, 0.0);
    for (const RowCell& cell : cells) {
        // Cells get the row's full inner height and not their own measured one, so their lower
        // edges line up.
        const Rect at{rect.x + margin.left + cell.x, rect.y + margin.top, cell.w, inner_h};
        if (auto placed = place_item(row.items[cell.child], at, own, depth + 1, bases[cell.child]);
            !placed)
            return placed;
    }
    return {};
}

// Lays the children out from left to right and wraps to a new line when the next one does not fit.
// The positions are relative to the box, and height receives the total of all lines. Right to left
// order is left to the caller.
std::vector<FlowCell> Layout::flow_positions(const std::vector<TemplateItem>& children,
                                             double available, const LayoutContext& context,
                                             unsigned depth, std::string_view data_path,
                                             double& height) {
    std::vector<FlowCell> cells;
    double x = 0, y = 0, row_h = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TemplateItem& child = children[i];
        if (!takes_room(common_of(child)))
            continue;
        const Size size = measure(child, available, context, depth + 1);
        const std::uint64_t count = instance_count(child, data_path);
        for (std::uint64_t m = 0; m < count; ++m) {
            // The test on x keeps an item wider than the whole line from wrapping off an empty
            // one. With 100 available and widths of 40, 40 and 30, the third would end at 110 and
            // wraps. The 0.05 absorbs rounding in the sums.
            if (x > 0 && available + 0.05 < x + size.w) {
                y += row_h;
                x = 0;
                row_h = 0;
            }
            cells.push_back({i, m, x, y, size.w, std::max(size.h, 0.0)});
            x += size.w;
            row_h = std::max(row_h, size.h);
        }
    }
    // The last line has not been added to y yet. Without children the height is 0.
    height = y + row_h;
    return cells;
}

// Wraps like flow_positions but places each child once, without asking for instance counts;
// inner_height uses it for exclusion groups. A change to the wrapping rule belongs in both.
std::vector<FlowCell> Layout::flow_cells(const std::vector<TemplateItem>& children,
                                         double available, const LayoutContext& context,
                                         unsigned depth, double& height) {
    std::vector<FlowCell> cells;
    double x = 0, y = 0, row_h = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TemplateItem& child = children[i];
        if (!takes_room(common_of(child)))
            continue;
        const Size size = measure(child, available, context, depth + 1);
        if (x > 0 && available + 0.05 < x + size.w) {
            y += row_h;
            x = 0;
            row_h = 0;
        }
        cells.push_back({i, 0, x, y, size.w, std::max(size.h, 0.0)});
        x += size.w;
        row_h = std::max(row_h, size.h);
    }
    height = y + row_h;
    return cells;
}

// Draws plain or rich text, shrinking it if it is too high for the box. The result is false when
// the content is not text, in which case nothing is recorded.
Result<bool> Layout::draw_text_box(const Content& content, const Rect& box,
                                   const LayoutContext& context) {
    RichText text;
    if (const auto* plain = std::get_if<std::string>(&content))
        text = split_lines(*plain);
    else if (const auto* rich = std::get_if<RichText>(&content))
        text = *rich;
    else
        return false;
    const FontStyle font = font_style(context);
    const ParaStyle para = para_style(context);
    const EmbedResolver resolve = [this](std::string_view id) { return resolve_embed(id); };
    double f = 1;
    // Text may run over by 1 before it is shrunk, and boxes lower than 4 are not shrunk at all.
    if (box.h >= 4 && text_height(text, box.w, para, font, resolve) > box.h + 1) {
        // The factors are tried from large to small, so the text shrinks as little as possible. If
        // none fits, 0.7 is used whether or not the text then fits.
        f = 0.7;
        for (const double factor : {0.95, 0.9, 0.85, 0.8, 0.75})
            if (text_height(text, box.w / factor, para, font, resolve) <= box.h / factor + 1) {
                f = factor;
                break;
            }
    }
    TextLayout laid =
        layout_text(text, {box.x, box.y, std::max(box.w / f, 0.0), std::max(box.h / f, 0.0)}, para,
                    font, resolve);
    // Scales the runs back towards the box's corner. At 0.8, a run 25 to the right of the corner
    // moves to 20, and size 10 becomes 8.
    if (f < 1)
        for (TextItem& line : laid.runs) {
            line.x = box.x + (line.x - box.x) * f;
            line.y = box.y + (line.y - box.y) * f;
            line.size *= f;
        }
    if (auto emitted = emit_text_lines(std::move(laid.runs)); !emitted)
        return std::unexpected(emitted.error());
    return true;
}

}  // namespace folionix::xfa
