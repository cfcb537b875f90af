#pragma once

#include "xfa/overrides.hpp"
#include "xfa/template_model.hpp"

namespace folionix::xfa {

// A copy of the template with the overrides written into its items: the presence of any item
// and the access of fields, matched by the SOM expression each template item has (repeated
// subforms not spelled out; page areas keep theirs). The layout works on this copy.
Template apply_overrides(const Template& form, const Overrides& overrides);

}  // namespace folionix::xfa
