#pragma once

#include <string_view>

#include "cos/document.hpp"

namespace folionix::engine {

// Whether the XFA form has a script for this object's activity ("click", say), found as a run
// of the form's scripts would find it: over the template, its data and the stored overrides.
// False for a document without a readable template.
bool has_form_script(const cos::Document& document, std::string_view som, std::string_view activity);

}  // namespace folionix::engine
