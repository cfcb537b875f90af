#pragma once

#include "settings/error.hpp"
#include "settings/json_value.hpp"
#include "tolvo/ui/json_value.hpp"

// The readers' namespace and their result by name only, for the record headers that declare
// readers of their stored forms; the readers themselves are in settings/value_read.hpp.
namespace folionix::settings {

namespace read = tolvo_ui::read;

}  // namespace folionix::settings
