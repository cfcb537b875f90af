#pragma once

// A laid-out XFA form laid out again after its scripts changed it (presence, access, repeated
// subforms): new pages and fields replace those of the earlier layout, comments move along.

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/error.hpp"
#include "xfa/overrides.hpp"
#include "xfa/template_model.hpp"

namespace folionix::engine {

// Stores the scripts' overrides beside the earlier ones, lays the form out anew from `form`
// and the document's data, and moves the comments of old page i to new page i (the last one
// when there are fewer). The notes are for the user. Runs on a working copy: a failure leaves
// it half changed.
Result<std::vector<std::string>> relayout_xfa_form(cos::Document& document,
                                                   const xfa::Template& form,
                                                   const xfa::Overrides& changed);

}  // namespace folionix::engine
