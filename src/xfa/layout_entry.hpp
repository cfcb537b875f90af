#pragma once

// Laying a dynamic XFA form out into a static PDF form: on opening, and again after form
// scripts changed it. Both run on a working copy of the document.

#include <functional>
#include <string_view>

#include "cos/document.hpp"
#include "xfa/error.hpp"
#include "xfa/template_model.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::xfa {

// Decides which button addresses become URI actions.
using UriCheck = std::function<bool(std::string_view)>;

// Whether the form asks to be laid out: it needs rendering and carries no FXXfaLayout marker.
bool needs_layout(const cos::Document& document);

// Lays the form out with its data and the overrides scripts stored, and writes the pages and
// fields. NotXfa when the form needs no layout.
Result<LayoutOutcome> layout_form(cos::Document& document, const UriCheck& accept_uri);

// Lays the form out again from the caller's template: the fields of the earlier layout leave
// the AcroForm first. A form whose laid-out signature field is signed is refused.
Result<LayoutOutcome> relayout_form(cos::Document& document, const Template& form,
                                    const UriCheck& accept_uri);

}  // namespace folionix::xfa
