/*
 * Turns the container elements of a template into model items. read_item picks the reader by
 * element name, and the subform, page set and area branches come back to it for their children, so
 * the functions form one recursion. A depth counter goes down with each call and ends the
 * recursion at kMaxContainerDepth. The notes list is handed along unchanged to the readers of
 * fields and values.
 */
#include "xfa/template_readers.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "xfa/template_properties.hpp"
#include "xfa/template_values.hpp"
#include "xfa/value_content.hpp"

namespace folionix::xfa {
namespace {

constexpr std::size_t kMaxColumnWidths = 256;
constexpr unsigned kMaxOccur = 1000;

// Negative counts become 0 and counts above 1000 become 1000, so the cast to unsigned can't wrap.
unsigned clamp_occur(std::int64_t n) {
    return static_cast<unsigned>(std::clamp<std::int64_t>(n, 0, kMaxOccur));
}

struct Occurrence {
    unsigned min = 1;
    std::optional<unsigned> max = 1;
    unsigned initial = 1;
};

// Keeps min <= initial <= max. A negative max means no upper limit, and a max below min is raised
// to it. With min 2, max 1 and initial 5, max becomes 2 and initial is then cut to 2.
Occurrence read_occur(const Element& occur) {
    Occurrence o;
    const auto min = parse_int_attr(occur, "min");
    o.min = min ? clamp_occur(*min) : 1;
    if (const auto max = parse_int_attr(occur, "max")) {
        o.max = *max < 0 ? std::nullopt
                         : std::optional(std::max(clamp_occur(*max), o.min));
    } else {
        // Without a max the count is fixed at min, except that min 0 still allows one occurrence.
        o.max = o.min == 0 ? 1 : o.min;
    }
    const auto initial = parse_int_attr(occur, "initial");
    o.initial = initial ? std::max(clamp_occur(*initial), o.min) : o.min;
    if (o.max) o.initial = std::min(o.initial, *o.max);
    return o;
}

// Splits the attribute at white space and keeps the pieces that parse as measurements, up to 256
// of them. A missing attribute gives an empty list.
std::vector<double> column_widths(const std::string* value) {
    std::vector<double> out;
    if (value == nullptr) return out;
    std::string_view text = *value;
    std::string piece;
    const auto flush = [&] {
        if (!piece.empty() && out.size() < kMaxColumnWidths)
            if (const auto w = parse_measurement(piece)) out.push_back(*w);
        piece.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (step.valid && base::is_white_space(step.code_point))
            flush();
        else
            piece.append(text.substr(pos, step.length));
        pos += step.length;
    }
    // The last width has no white space after it, so it is still waiting in piece when the loop
    // ends.
    flush();
    return out;
}

ExclGroup read_excl_group(const Element& element, Notes& notes) {
    ExclGroup group;
    group.common = read_common(element);
    group.layout = parse_layout_attr(element.attr("layout"));
    for (const Element& field : element.children("field"))
        group.fields.push_back(read_field(field, notes));
    group.tooltip = read_tooltip(element);
    group.events = read_events(element);
    return group;
}

// Uses depth as it comes: the caller has already added one for the new level. Children that
// read_item has no reader for are left out.
std::vector<TemplateItem> read_children(const Element& element, Notes& notes, unsigned depth) {
    std::vector<TemplateItem> items;
    for (const Element& child : element.children())
        if (auto item = read_item(child, notes, depth)) items.push_back(std::move(*item));
    return items;
}

}  // namespace

// A missing targetType counts as a break, while a value other than the two area names does not.
bool has_break_target(const Element& element, std::string_view name) {
    for (const Element& child : element.children(name)) {
        const std::string* target = child.attr("targetType");
        if (target == nullptr || *target == "contentArea" || *target == "pageArea") return true;
    }
    return false;
}

// Width and height are the page's size: they stand in for a missing w or h and cap the ones given.
// Both must be at least 1, since std::clamp needs its lower bound not to exceed the upper one.
std::vector<ContentArea> content_areas(const Element& page_area, std::string_view name,
                                       double width, double height) {
    std::vector<ContentArea> out;
    for (const Element& area : page_area.children(name)) {
        ContentArea a;
        a.x = measurement_attr(area, "x").value_or(0);
        a.y = measurement_attr(area, "y").value_or(0);
        a.w = std::clamp(measurement_attr(area, "w").value_or(width), 1.0, width);
        a.h = std::clamp(measurement_attr(area, "h").value_or(height), 1.0, height);
        out.push_back(a);
    }
    return out;
}

// Gives nothing for an unknown element or one nested too deep, and callers skip it. The area
// branch adds one to the depth here, while read_subform gets the depth unchanged and adds one for
// its own children.
std::optional<TemplateItem> read_item(const Element& element, Notes& notes, unsigned depth) {
    if (depth > kMaxContainerDepth) return std::nullopt;
    const std::string& name = element.name();
    if (name == "area") {
        Area area;
        area.common = read_common(element);
        area.items = read_children(element, notes, depth + 1);
        return TemplateItem(base::Boxed<Area>(std::move(area)));
    }
    if (name == "draw") {
        Draw draw;
        draw.common = read_common(element);
        draw.value = read_value_content(element.child("value"), notes);
        return TemplateItem(std::move(draw));
    }
    if (name == "field") return TemplateItem(read_field(element, notes));
    if (name == "subform") return TemplateItem(base::Boxed<Subform>(read_subform(element, notes, depth)));
    // A subform set is read like a subform, then its layout is set to Tb whatever its layout
    // attribute says.
    if (name == "subformSet") {
        Subform set = read_subform(element, notes, depth);
        set.layout = LayoutKind::Tb;
        return TemplateItem(base::Boxed<Subform>(std::move(set)));
    }
    if (name == "exclGroup") return TemplateItem(read_excl_group(element, notes));
    return std::nullopt;
}

Subform read_subform(const Element& element, Notes& notes, unsigned depth) {
    Subform subform;
    subform.common = read_common(element);
    for (const Element& child : element.children()) {
        // Page sets are kept apart from the items because they describe pages, not content in the
        // flow.
        if (child.name() == "pageSet") {
            subform.page_set = read_page_set(child, notes, depth + 1);
        } else if (auto item = read_item(child, notes, depth + 1)) {
            subform.items.push_back(std::move(*item));
        }
    }
    subform.column_widths = column_widths(element.attr("columnWidths"));
    subform.layout = parse_layout_attr(element.attr("layout"));
    subform.events = read_events(element);
    // Without an occur element the model's own defaults stay in place.
    if (const auto occur = element.child("occur")) {
        const Occurrence o = read_occur(*occur);
        subform.occur_min = o.min;
        subform.occur_max = o.max;
        subform.occur_initial = o.initial;
    }
    const auto brk = element.child("break");
    // Here a missing attribute is no break, unlike a missing targetType in has_break_target.
    const auto break_attr = [&](std::string_view name) {
        const std::string* v = brk ? brk->attr(name) : nullptr;
        return v != nullptr && (*v == "contentArea" || *v == "pageArea");
    };
    subform.break_before = has_break_target(element, "breakBefore") || break_attr("before");
    subform.break_after = has_break_target(element, "breakAfter");
    if (const auto overflow = element.child("overflow"))
        if (const std::string* leader = overflow->attr("leader")) subform.overflow_leader = *leader;
    return subform;
}

std::vector<PageArea> read_page_set(const Element& element, Notes& notes, unsigned depth) {
    std::vector<PageArea> out;
    for (const Element& child : element.children("pageArea")) {
        PageArea page;
        if (const std::string* name = child.attr("name")) page.name = *name;
        if (const auto medium = child.child("medium")) {
            // Both sides are held to at least 1, which content_areas relies on. With the defaults
            // a portrait page is 612 wide and 792 high, and a landscape page swaps the two.
            const double short_side =
                std::clamp(measurement_attr(*medium, "short").value_or(612), 1.0, 14400.0);
            const double long_side =
                std::clamp(measurement_attr(*medium, "long").value_or(792), 1.0, 14400.0);
            const std::string* orientation = medium->attr("orientation");
            const bool landscape = orientation != nullptr && *orientation == "landscape";
            page.width = landscape ? long_side : short_side;
            page.height = landscape ? short_side : long_side;
        }
        page.content_areas = content_areas(child, "contentArea", page.width, page.height);
        // Gives every page at least one content area, here one that covers the whole page.
        if (page.content_areas.empty())
            page.content_areas.push_back({0, 0, page.width, page.height});
        page.items = read_children(child, notes, depth + 1);
        if (const auto occur = child.child("occur")) {
            const Occurrence o = read_occur(*occur);
            page.occur_min = o.min;
            page.occur_max = o.max;
        }
        out.push_back(std::move(page));
    }
    // Nested page sets are flattened into the same list, after the page areas that belong directly
    // to this set.
    for (const Element& nested : element.children("pageSet")) {
        if (depth >= kMaxContainerDepth) break;
        for (PageArea& page : read_page_set(nested, notes, depth + 1)) out.push_back(std::move(page));
    }
    return out;
}

}  // namespace folionix::xfa
