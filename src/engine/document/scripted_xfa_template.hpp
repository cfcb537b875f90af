// Whether an XFA form has scripts to run, read once when the form is opened.
#pragma once

#include <optional>

#include "cos/document.hpp"
#include "xfa/template_model.hpp"

namespace folionix::engine {

// The form's template when some event, calculate or validate script of it holds more than white
// space; none for a form without scripts, a document without XFA or a template that can't be
// read. Containers deeper than the template model keeps are not looked at.
std::optional<xfa::Template> scripted_xfa_template(const cos::Document& document);

}  // namespace folionix::engine
