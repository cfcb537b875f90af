/*
 * Runs a whole layout: chooses the page areas, opens the first page, flows the root subform from
 * the starting style and then adds the pages the template still requires. A root that is neither
 * visible nor invisible is not flowed, but its pages are still made.
 */
#include "xfa/layout/layout.hpp"

namespace folionix::xfa {
namespace {

// US Letter with half-inch margins, for templates that name no page area.
PageArea default_page_area() {
    PageArea area;
    area.content_areas.push_back(ContentArea{36, 36, 540, 720});
    return area;
}

}  // namespace

Result<LayoutResult> lay_out_template(const Template& form, const DataElement* data) {
    std::vector<PageArea> areas;
    if (form.root.page_set && !form.root.page_set->empty())
        areas = *form.root.page_set;
    else
        areas.push_back(default_page_area());
    Layout layout(form, std::move(areas), data);
    if (auto started = layout.new_page(layout.choose_page_area()); !started)
        return std::unexpected(started.error());
    const Presence presence = form.root.common.presence;
    if (presence == Presence::Visible || presence == Presence::Invisible) {
        const TemplateItem root{base::Boxed<Subform>(form.root)};
        LayoutContext start;
        start.typeface = "Courier";
        start.size = 10;
        if (auto flowed = layout.flow_subform(root, std::nullopt, start, 0, 0); !flowed)
            return std::unexpected(flowed.error());
    }
    // Runs after the flow, so pages already used count towards each minimum. The inner loop relies
    // on new_page raising use_counts[i] or failing.
    for (std::size_t i = 0; i < layout.page_areas().size(); ++i)
        while (layout.use_counts[i] < layout.page_areas()[i].occur_min)
            if (auto added = layout.new_page(i); !added)
                return std::unexpected(added.error());
    // Too much work fails the whole layout here, even if each step before it succeeded.
    if (layout.work > kMaxLayoutWork)
        return std::unexpected(XfaError::message("the form is nested too deeply to lay out"));
    return layout.finish();
}

}  // namespace folionix::xfa
