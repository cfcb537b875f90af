#pragma once

#include <expected>
#include <string>

#include "js/engine_entry.hpp"

namespace folionix::js {

// The file name of the script host module, found through the programs' run path.
inline constexpr const char* kEngineModuleName = "libfolionix_script_host.so";

// The script host module's table, the module loaded by the first call and kept for the process;
// the loader's reason when it could not be loaded (given again by every later call).
std::expected<const EngineEntry*, std::string> engine_module();

// Tests only: the file name the first load uses instead of kEngineModuleName.
void use_engine_module_file_for_tests(const char* file_name);

}  // namespace folionix::js
