/*
 * Answers two questions about a finished template without changing it. One reduces the four edges
 * of a border to the single colour, width and style of a widget; the other walks the containers
 * recursively and collects default texts by field id. The walk adds to the caller's map and does
 * not clear it first.
 */
#include "xfa/template_queries.hpp"

#include <algorithm>

#include "xfa/rich_text.hpp"

namespace folionix::xfa {

WidgetBorder widget_border(const std::optional<Border>& border, bool default_when_missing) {
    WidgetBorder out;
    if (!border) {
        if (default_when_missing) {
            out.color = Rgb{0, 0, 0};
            out.background = Rgb{1, 1, 1};
            out.width = 0.5;
            out.style = WidgetBorder::Style::Solid;
        }
        return out;
    }
    const bool shown = border->presence == Presence::Visible;
    bool visible[4];
    for (int side = 0; side < 4; ++side)
        visible[side] = shown && border->edges[side].presence == Presence::Visible &&
                        border->edges[side].thickness > 0;
    const int count = std::count(std::begin(visible), std::end(visible), true);
    if (count == 0)
        out.style = WidgetBorder::Style::None;
    else if (count == 1 && visible[2])
        out.style = WidgetBorder::Style::Underline;
    else
        out.style = WidgetBorder::Style::Solid;
    out.width = 0.5;
    // The first visible side in the order top, right, bottom, left stands for all: with the top
    // hidden and the right 2 points thick, the width is 2.
    for (int side = 0; side < 4; ++side)
        if (visible[side]) {
            out.color = border->edges[side].color;
            out.width = border->edges[side].thickness;
            break;
        }
    out.width = std::clamp(out.width, 0.1, 12.0);
    // A fill survives even when no edge is visible, but not when the border as a whole is not
    // visible.
    if (shown && border->fill) out.background = border->fill;
    return out;
}

void field_values_by_id(const std::vector<TemplateItem>& items,
                        std::map<std::string, std::string>& values, unsigned depth) {
    if (depth > kMaxContainerDepth) return;
    for (const TemplateItem& item : items) {
        switch (kind_of(item)) {
            case ItemKind::Subform: {
                const Subform& subform = *std::get<base::Boxed<Subform>>(item);
                field_values_by_id(subform.items, values, depth + 1);
                // Page areas come after the subform's own items, so their fields win a shared id.
                if (subform.page_set)
                    for (const PageArea& page : *subform.page_set)
                        field_values_by_id(page.items, values, depth + 1);
                break;
            }
            case ItemKind::Area:
                field_values_by_id(std::get<base::Boxed<Area>>(item)->items, values, depth + 1);
                break;
            case ItemKind::Field: {
                const Field& field = std::get<Field>(item);
                if (!field.common.id) break;
                std::string text;
                if (const auto* plain = std::get_if<std::string>(&field.value)) text = *plain;
                else if (const auto* rich = std::get_if<RichText>(&field.value))
                    text = rich_text_plain(*rich);
                // Replaces an earlier entry even when this text is empty.
                values[*field.common.id] = std::move(text);
                break;
            }
            case ItemKind::Draw:
            case ItemKind::ExclGroup: break;
        }
    }
}

}  // namespace folionix::xfa
