#pragma once

#include "ui/field_props/shared_field_props.hpp"

// The rows of Shared Field Properties: a tick to apply, the editor, and "Mixed" where the
// selected fields differ.
namespace folionix::ui::field_props {

// Draws the rows of the state's tab into the three-column grid the caller has opened and edits
// the state in place.
void shared_grid(SharedFieldProps& props);

}  // namespace folionix::ui::field_props
