/*
 * Tells whether a document's XFA form has a script for a given object path and activity, by
 * building the form tree from template, data and overrides and searching its events.
 */
#include "engine/document/form_script_query.hpp"

#include <algorithm>

#include "xfa/data_tree.hpp"
#include "xfa/form_tree.hpp"
#include "xfa/overrides.hpp"
#include "xfa/read_template.hpp"

namespace folionix::engine {

bool has_form_script(const cos::Document& document, std::string_view som, std::string_view activity) {
    const auto form = xfa::read_template(document);
    if (!form) return false;
    const std::optional<xfa::DataElement> data = xfa::read_template_xml(document);
    // Missing data is passed on as a null pointer; only a missing template ends the query early.
    const xfa::FormTree tree =
        xfa::field_som_paths(*form, data ? &*data : nullptr, xfa::read_overrides(document));
    return std::any_of(tree.events.begin(), tree.events.end(), [&](const xfa::ScriptedEvent& event) {
        return event.som == som && event.activity == activity;
    });
}

}  // namespace folionix::engine
