#pragma once

#include "tolvo/ui/json_value.hpp"

// The JSON value by name only, for the record headers that declare their stored forms; the
// files that build or read values include settings/json.hpp or settings/value_read.hpp.
namespace folionix::settings {

using Json = tolvo_ui::read::Json;

}  // namespace folionix::settings
