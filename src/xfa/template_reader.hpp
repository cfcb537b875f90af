#pragma once

#include <string_view>
#include <vector>

#include "xfa/error.hpp"
#include "xfa/template_model.hpp"
#include "xfa/xml_element.hpp"

namespace folionix::xfa {

// Reads the template packet, alone or inside a whole XDP text, into the model; the form
// packet's saved presence, access and caption texts are applied. Fails (TemplateUnreadable)
// when the text nests past 1,024 levels, does not parse, has no template element or no root
// subform; what it leaves out for size comes back as notes.
Result<Template> parse_template(std::string_view text);

// A template element: local name template, and a namespace naming xfa-template or a subform
// child.
bool is_template_element(const Element& element);

// Applies the state a form-packet element saved to the items it matches by name and order.
void apply_form_state(std::vector<TemplateItem>& items, const Element& saved, unsigned depth);

// Appends the fields whose first ready or layoutReady script shows the page number or count.
void find_page_number_fields(const std::vector<TemplateItem>& items,
                             std::vector<PageNumberField>& out, unsigned depth);

}  // namespace folionix::xfa
