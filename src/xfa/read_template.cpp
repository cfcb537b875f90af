/*
 * Turns a document's XFA packets into a template model, and finds out whether such a model carries
 * script text. Reading stops at the first failure and hands it on as an error value. The script
 * search runs from form_has_scripts into has_scripts and children_have_scripts, which call each
 * other once per container level until a non-blank script or the depth limit ends the descent.
 */
#include "xfa/read_template.hpp"

#include <algorithm>

#include "base/white_space.hpp"
#include "xfa/packets.hpp"
#include "xfa/template_reader.hpp"

namespace folionix::xfa {
namespace {

bool written(const Script& script) { return !base::trim_white_space(script.text).empty(); }

bool any_written(const std::vector<Script>& scripts) {
    return std::any_of(scripts.begin(), scripts.end(), written);
}

bool field_has_scripts(const Field& field) {
    return any_written(field.events) || (field.calculate && written(*field.calculate)) ||
           (field.validate && written(*field.validate));
}

bool children_have_scripts(unsigned level, const std::vector<TemplateItem>& items) {
    // Tested before the descent, so has_scripts is not entered from here with a level above
    // kMaxContainerDepth. This bounds the recursion, and what lies deeper counts as having no
    // script.
    if (level + 1 > kMaxContainerDepth) return false;
    return std::any_of(items.begin(), items.end(),
                       [&](const TemplateItem& child) { return has_scripts(level + 1, child); });
}

}  // namespace

Result<Template> read_template(const cos::Document& document) {
    auto packets = read_packets(document);
    if (!packets) return std::unexpected(packets.error());
    // The read can succeed and still hold no packets; that is a document without XFA, not a read
    // error.
    if (!*packets) return std::unexpected(XfaError::not_xfa());
    if (base::trim_white_space((*packets)->text).empty())
        return std::unexpected(XfaError::template_unreadable("the XFA packets hold no template"));
    auto parsed = parse_template((*packets)->text);
    if (!parsed) return std::unexpected(parsed.error());
    parsed->notes.clear();
    return std::move(*parsed);
}

bool has_scripts(unsigned level, const TemplateItem& item) {
    switch (kind_of(item)) {
        case ItemKind::Subform: {
            const Subform& subform = *std::get<base::Boxed<Subform>>(item);
            return any_written(subform.events) || children_have_scripts(level, subform.items);
        }
        case ItemKind::Area: return children_have_scripts(level, std::get<base::Boxed<Area>>(item)->items);
        case ItemKind::Field: return field_has_scripts(std::get<Field>(item));
        case ItemKind::ExclGroup: {
            const ExclGroup& group = std::get<ExclGroup>(item);
            // A group's fields are tested directly and not as template items, so they use up no
            // container level.
            return any_written(group.events) ||
                   std::any_of(group.fields.begin(), group.fields.end(), field_has_scripts);
        }
        case ItemKind::Draw: return false;
    }
    return false;
}

bool form_has_scripts(const Template& form) {
    const auto any_child = [](const std::vector<TemplateItem>& items) {
        return std::any_of(items.begin(), items.end(),
                           [](const TemplateItem& item) { return has_scripts(1, item); });
    };
    if (any_written(form.root.events) || any_child(form.root.items)) return true;
    if (!form.root.page_set) return false;
    return std::any_of(form.root.page_set->begin(), form.root.page_set->end(),
                       [&](const PageArea& area) { return any_child(area.items); });
}

}  // namespace folionix::xfa
