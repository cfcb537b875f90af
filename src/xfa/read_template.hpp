#pragma once

#include <optional>

#include "cos/document.hpp"
#include "xfa/error.hpp"
#include "xfa/template_model.hpp"

namespace folionix::xfa {

// The document's template model, read from its packets; NotXfa without XFA, TemplateUnreadable
// with "the XFA packets hold no template" when the packets hold none. Notes are dropped.
Result<Template> read_template(const cos::Document& document);

// Whether the item, `level` below where the search started, or anything within 64 levels
// below it carries a script that is not blank.
bool has_scripts(unsigned level, const TemplateItem& item);

// Whether the form carries any script that is not blank: on the root subform itself, or on
// its children or a page area's items searched from level 1. A form without one need not be
// prepared for running scripts at all.
bool form_has_scripts(const Template& form);

}  // namespace folionix::xfa
