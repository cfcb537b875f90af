/*
 * Works out how large template items become in a given width, before they are placed. measure is
 * the entry point: it settles the width first, then the height for that width, and recurses
 * through the helpers for children, captions, fields and draws. Sizes of subforms and areas are
 * kept in measure_cache_, while fields, draws and groups are worked out anew. The helpers follow
 * the same layout kinds as the placing code, so a change to one side needs the same change on the
 * other.
 */
#include <algorithm>
#include <bit>
#include <cmath>

#include "base/white_space.hpp"
#include "xfa/item_names.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/layout/layout_helpers.hpp"
#include "xfa/picture_decode.hpp"
#include "xfa/rich_text.hpp"

namespace folionix::xfa {
using namespace layout_rules;
namespace {

// The style part of a context, which is all a measurement depends on besides the width.
LayoutContext style_only(LayoutContext style) {
    style.som_path.clear();
    return style;
}

// A NaN in any of the numbers makes the styles differ, so the item is measured again instead of
// taken from the cache.
bool same_style(const LayoutContext& a, const LayoutContext& b) {
    const auto numbers_equal = [](double x, double y) { return !std::isnan(x) && x == y; };
    return numbers_equal(a.size, b.size) && numbers_equal(a.margin_left, b.margin_left) &&
           numbers_equal(a.margin_right, b.margin_right) &&
           numbers_equal(a.space_above, b.space_above) &&
           numbers_equal(a.space_below, b.space_below) &&
           numbers_equal(a.text_indent, b.text_indent) && a == b;
}

// Lets a group's fields pass through the code written for template items. The copies live only as
// long as the caller's vector, and measure does not cache fields, so their addresses never become
// cache keys.
std::vector<TemplateItem> as_items(const std::vector<Field>& fields) {
    std::vector<TemplateItem> items;
    items.reserve(fields.size());
    for (const Field& field : fields)
        items.emplace_back(field);
    return items;
}

bool caption_blank(const Content& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return blank(*text);
    if (const auto* rich = std::get_if<RichText>(&value)) {
        for (const RichParagraph& paragraph : rich->paragraphs)
            for (const RichSpan& span : paragraph.spans)
                if (!blank(span.text) || span.embed)
                    return false;
        return true;
    }
    return true;
}

// Content that is neither plain nor rich text becomes an empty text.
RichText as_rich(const Content& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return split_lines(*text);
    if (const auto* rich = std::get_if<RichText>(&value))
        return *rich;
    return {};
}

}  // namespace

// Gives the side the caption sits on and how much it takes there: a height for top and bottom, a
// width for left and right. No value means the caption takes no room at all.
std::optional<Layout::CaptionExtent> Layout::caption_extent(const Field& field, double available,
                                                            const LayoutContext& context) const {
    if (!field.caption || field.ui == UiKind::Button)
        return std::nullopt;
    const Caption& caption = *field.caption;
    // An invisible caption passes this test and keeps its strip.
    if (caption.presence == Presence::Hidden || caption.presence == Presence::Inactive)
        return std::nullopt;
    // A blank caption still takes room when the template reserves some for it.
    if (!caption.reserve && caption_blank(caption.value))
        return std::nullopt;
    const CaptionPlacement placement =
        caption.placement == CaptionPlacement::Inline ? CaptionPlacement::Left : caption.placement;
    // A reserve is used as it stands, without the limit that applies to a measured width below.
    if (caption.reserve)
        return CaptionExtent{placement, *caption.reserve};
    const LayoutContext style = caption_style(caption, context);
    const FontStyle font = font_style(style);
    if (placement == CaptionPlacement::Top || placement == CaptionPlacement::Bottom) {
        const EmbedResolver resolve = [this](std::string_view id) { return resolve_embed(id); };
        return CaptionExtent{placement, text_height(as_rich(caption.value), available,
                                                    para_style(style), font, resolve)};
    }
    const double width =
        text_width(content_text(caption.value), font.size, font.typeface, font.bold);
    // The caption may take at most 60 percent of the width. With 100 available, a text 30 wide
    // gives 32, and a text 70 wide gives 60.
    return CaptionExtent{placement, std::min(width + 2, 0.6 * available)};
}

// Finds the lowest bottom edge among the children, and 0 if none takes room. The anchor shifts the
// child up by its share of the height.
double Layout::positioned_height(const std::vector<TemplateItem>& children, double available,
                                 const LayoutContext& context, unsigned depth) {
    double bottom = 0;
    for (const TemplateItem& child : children) {
        const NodeCommon& common = common_of(child);
        if (!takes_room(common))
            continue;
        const double x0 = common.x.value_or(0);
        const double h = measure(child, std::max(available - x0, 1.0), context, depth + 1).h;
        // With y 10, a height of 20 and anchor_v 0.5, the child runs from 0 to 20, so its bottom
        // edge is 20.
        bottom = std::max(bottom, common.y.value_or(0) - common.anchor_v * h + h);
    }
    return bottom;
}

// Takes the larger of a minimum line height and the height of the wrapped text, adds the widget's
// margins, and then makes room for the caption. Check buttons skip the text and margins.
double Layout::field_height(const Field& field, double content_width, const LayoutContext& style) {
    // One line is 1.15 times the font size, so size 10 gives 11.5.
    double line = 1.15 * style.size;
    double g = 0;
    if (field.ui == UiKind::CheckButton) {
        g = std::max(field.ui_size.value_or(10), line);
    } else {
        double text_h = 0;
        // The text is measured just for named multi-line fields without a fixed height; the others
        // get by on the line height.
        if (field.ui == UiKind::TextEdit && field.multi_line && !field.common.h &&
            field.common.name) {
            std::string text;
            if (data_ != nullptr) {
                const auto bound =
                    data_value_at(*data_, template_ref_to_data_path(form_.root, style.som_path));
                if (bound && !blank(*bound))
                    text = *bound;
            }
            if (text.empty())
                text = content_text(field.value);
            if (!blank(text)) {
                double caption_w = 0;
                // A caption at the side narrows the text. One above or below leaves the width
                // alone and is added to the height further down.
                if (const auto extent = caption_extent(field, content_width, style);
                    extent && (extent->placement == CaptionPlacement::Left ||
                               extent->placement == CaptionPlacement::Right))
                    caption_w = extent->extent;
                // With 200 available, a caption of 50 and widget margins of 5 on each side, 136
                // remain for the text. The floor of 1 keeps the wrapping width positive.
                const double width = std::max(
                    content_width - caption_w - field.ui_margin.left - field.ui_margin.right - 4,
                    1.0);
                const EmbedResolver resolve = [this](std::string_view id) {
                    return resolve_embed(id);
                };
                text_h = text_height(split_lines(text), width, para_style(style), font_style(style),
                                     resolve);
            }
        }
        // A multi-line field is at least three lines high even when empty: at size 10 that is
        // 34.5, before the margins and the extra 4.
        if (field.multi_line)
            line *= 3;
        g = field.ui_margin.top + field.ui_margin.bottom + std::max(line, text_h) + 4;
    }
    if (const auto extent = caption_extent(field, content_width, style)) {
        if (extent->placement == CaptionPlacement::Top ||
            extent->placement == CaptionPlacement::Bottom) {
            g += extent->extent;
        } else if (field.caption) {
            const LayoutContext caption = caption_style(*field.caption, style);
            const EmbedResolver resolve = [this](std::string_view id) { return resolve_embed(id); };
            // A caption at the side stands next to the widget, so the taller of the two decides
            // and the heights are not added.
            g = std::max(g, text_height(as_rich(field.caption->value),
                                        std::max(content_width - extent->extent, 1.0),
                                        para_style(caption), font_style(caption), resolve));
        }
    }
    return g;
}

// Gives the width the children need inside v. Flows and rows add the widths up, stacks and tables
// take the widest child, and positioned children give the farthest right edge.
double Layout::children_width(const std::vector<TemplateItem>& children, const Subform* subform,
                              LayoutKind layout, double v, const LayoutContext& own,
                              unsigned depth) {
    double c = 0;
    // Declared column widths settle a table's width without measuring its children.
    if (layout == LayoutKind::Table && subform && !subform->column_widths.empty()) {
        double sum = 0;
        for (const double column : subform->column_widths)
            sum += column;
        return std::min(v, sum);
    }
    for (const TemplateItem& child : children) {
        const NodeCommon& child_common = common_of(child);
        if (!takes_room(child_common))
            continue;
        const double cw = measure(child, v, own, depth + 1).w;
        switch (layout) {
            case LayoutKind::LrTb:
            case LayoutKind::RlTb:
            case LayoutKind::Row:
                c += cw;
                break;
            case LayoutKind::Tb:
            case LayoutKind::Table:
                c = std::max(c, cw);
                break;
            case LayoutKind::Position:
                // With x 30, a width of 20 and anchor_h 0.5, the child spans 20 to 40 and asks for
                // a width of 40.
                c = std::max(c, child_common.x.value_or(0) - child_common.anchor_h * cw + cw);
                break;
        }
    }
    const bool sums =
        layout == LayoutKind::LrTb || layout == LayoutKind::RlTb || layout == LayoutKind::Row;
    // A sum up to 0.05 too wide is kept, the same tolerance the flow code grants before it wraps.
    // With v 100, a sum of 100.03 stays, and 130 becomes 100.
    return sums ? (c <= v + 0.05 ? c : v) : std::min(c, v);
}

// Measures the contents the way place_subform later sets them out, without the subform's own
// margins.
double Layout::subform_inner_height(const Subform& subform, double u, const LayoutContext& own,
                                    unsigned depth) {
    const std::vector<TemplateItem>& children = subform.items;
    double inner = 0;
    switch (subform.layout) {
        case LayoutKind::Position:
            inner = positioned_height(children, u, own, depth);
            break;
        case LayoutKind::Tb:
            for (const TemplateItem& child : children)
                if (takes_room(common_of(child)))
                    inner += measure(child, u, own, depth + 1).h *
                             static_cast<double>(instance_count(child, own.som_path));
            break;
        case LayoutKind::Table: {
            const std::vector<double> columns = column_widths(subform, u);
            for (const TemplateItem& child : children) {
                if (!takes_room(common_of(child)))
                    continue;
                // A row is measured against the table's columns, since its cells take their widths
                // from them and wrap accordingly.
                if (kind_of(child) == ItemKind::Subform &&
                    std::get<base::Boxed<Subform>>(child)->layout == LayoutKind::Row) {
                    inner += row_height(*std::get<base::Boxed<Subform>>(child), columns, u, own,
                                        depth + 1);
                } else {
                    inner += measure(child, u, own, depth + 1).h;
                }
            }
            break;
        }
        case LayoutKind::Row:
            inner = row_height(subform, column_widths(subform, u), u, own, depth + 1);
            break;
        case LayoutKind::LrTb:
        case LayoutKind::RlTb:
            // Just the height handed back through inner is wanted here; the cell positions are
            // dropped.
            flow_positions(children, u, own, depth, own.som_path, inner);
            break;
    }
    return inner;
}

double Layout::draw_height(const Draw& draw, double u, const LayoutContext& own) {
    if (const auto* text = std::get_if<std::string>(&draw.value)) {
        const EmbedResolver resolve = [this](std::string_view id) { return resolve_embed(id); };
        return text_height(split_lines(*text), u, para_style(own), font_style(own), resolve);
    }
    if (const auto* rich = std::get_if<RichText>(&draw.value)) {
        const EmbedResolver resolve = [this](std::string_view id) { return resolve_embed(id); };
        return text_height(*rich, u, para_style(own), font_style(own), resolve);
    }
    if (const auto* image = std::get_if<ImageContent>(&draw.value)) {
        const auto pixels = image_size(image->data);
        // The width test avoids a division by zero, and widening to 64 bits keeps the pixel
        // product from overflowing.
        return pixels && pixels->width > 0 && pixels->width <= kMaxPictureSide &&
                       pixels->height <= kMaxPictureSide &&
                       std::uint64_t{pixels->width} * pixels->height <= kMaxPicturePixels
                   ? u * pixels->height / pixels->width
                   : u;
    }
    return 0;
}

// Picks the height rule by item kind. For areas and groups children must not be null, which
// measure sees to; subform is set for subforms alone.
double Layout::inner_height(const TemplateItem& item, const Subform* subform,
                            const std::vector<TemplateItem>* children, LayoutKind layout, double u,
                            const LayoutContext& own, unsigned depth) {
    const ItemKind kind = kind_of(item);
    double inner = 0;
    if (subform) {
        inner = subform_inner_height(*subform, u, own, depth);
    } else if (kind == ItemKind::Area ||
               (kind == ItemKind::ExclGroup && layout == LayoutKind::Position)) {
        for (const TemplateItem& child : *children) {
            const NodeCommon& child_common = common_of(child);
            if (!takes_room(child_common))
                continue;
            const double ch =
                measure(child, std::max(u - child_common.x.value_or(0), 1.0), own, depth + 1).h;
            inner = std::max(inner, child_common.y.value_or(0) - child_common.anchor_v * ch + ch);
        }
    } else if (kind == ItemKind::ExclGroup) {
        if (layout == LayoutKind::Tb) {
            for (const TemplateItem& child : *children)
                if (takes_room(common_of(child)))
                    inner += measure(child, u, own, depth + 1).h;
        } else {
            // Group layouts other than positioned and stacked are measured as a flow.
            flow_cells(*children, u, own, depth, inner);
        }
    } else if (kind == ItemKind::Field) {
        inner = field_height(std::get<Field>(item), u, own);
    } else if (kind == ItemKind::Draw) {
        inner = draw_height(std::get<Draw>(item), u, own);
    }
    return inner;
}

// Returns the outer size, margins included, for the width available. Limits come last, the height
// is computed from the final width, and the result does not fall below zero.
Size Layout::measure(const TemplateItem& item, double available, const LayoutContext& context,
                     unsigned depth) {
    const NodeCommon& common = common_of(item);
    const bool counted = count_work();
    // Too deep or out of budget, the item is not opened: it gets its declared size, or the full
    // width and no height. This ends the recursion, and record_item later reports a spent budget.
    if (depth >= 65 || !counted)
        return {common.w.value_or(available), common.h.value_or(0)};
    const ItemKind kind = kind_of(item);
    const bool cached = kind == ItemKind::Subform || kind == ItemKind::Area;
    // The address of the item's common part identifies it, so template items must not move while
    // the cache is in use. The width is compared by its bits, which gives a strict order even for
    // NaN. Depth belongs to the key because the depth limit can change the result.
    const auto key = std::tuple{static_cast<const void*>(&common),
                                std::bit_cast<std::uint64_t>(available), depth};
    if (cached) {
        if (const auto hit = measure_cache_.find(key);
            hit != measure_cache_.end() && same_style(hit->second.style, style_only(context)))
            return hit->second.size;
    }
    const LayoutContext own = child_context(context, common, 0);
    const Margin& margin = common.margin;
    const Subform* subform =
        kind == ItemKind::Subform ? &*std::get<base::Boxed<Subform>>(item) : nullptr;
    std::vector<TemplateItem> group_items;
    const std::vector<TemplateItem>* children = nullptr;
    LayoutKind layout = LayoutKind::Position;
    if (subform) {
        children = &subform->items;
        layout = subform->layout;
    } else if (kind == ItemKind::Area) {
        children = &std::get<base::Boxed<Area>>(item)->items;
    } else if (kind == ItemKind::ExclGroup) {
        const ExclGroup& group = std::get<ExclGroup>(item);
        group_items = as_items(group.fields);
        children = &group_items;
        layout = group.layout;
    }

    double w = 0;
    if (common.w) {
        w = *common.w;
    } else if (children == nullptr) {
        // Items without children fill the width on offer, while containers shrink to fit their
        // children.
        w = available;
    } else {
        const double v = std::max(available - margin.left - margin.right, 1.0);
        const double c = children_width(*children, subform, layout, v, own, depth);
        // With 200 available, margins of 5 on both sides and children 120 wide, the container
        // becomes 130 wide.
        w = std::min(margin.left + margin.right + c, available);
    }
    if (common.min_w)
        w = std::max(w, *common.min_w);
    // The maximum is applied after the minimum and so wins: a minimum of 50 with a maximum of 40
    // gives 40. A maximum of 0 sets no limit.
    if (common.max_w && *common.max_w > 0 && *common.max_w <= w)
        w = *common.max_w;
    w = std::max(w, 0.0);

    double h = 0;
    if (common.h) {
        h = *common.h;
    } else {
        const double u = std::max(w - margin.left - margin.right, 1.0);
        h = margin.top + margin.bottom +
            inner_height(item, subform, children, layout, u, own, depth);
    }
    // A subform that is not positioned and has no fixed height keeps its content height here, so
    // contents of 30 stay 30 despite a minimum of 50.
    const bool ignores_min_h = subform && !common.h && subform->layout != LayoutKind::Position;
    if (common.min_h && !ignores_min_h)
        h = std::max(h, *common.min_h);
    if (common.max_h && *common.max_h > 0 && *common.max_h <= h)
        h = *common.max_h;
    h = std::max(h, 0.0);
    const Size size{w, h};
    if (cached)
        measure_cache_[key] = {style_only(context), size};
    return size;
}

}  // namespace folionix::xfa
