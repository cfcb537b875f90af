#pragma once

#include "settings/error.hpp"
#include "settings/json.hpp"
#include "settings/value_result.hpp"
#include "tolvo/ui/json_read.hpp"

// Small readers of stored JSON values whose failure texts follow the wording of the JSON
// library the stored forms were first written with ("invalid type: ..., expected ..."): one set
// of readers for the settings and the docking records they hold, as `settings::read`.
