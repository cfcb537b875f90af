#pragma once

#include <expected>
#include <string>

#include "js/engine_entry.hpp"

namespace folionix::js {

// The script host module's path in the build folder, which the programs run from (there is no
// install step). A path rather than a run path in every program: the dynamic linker would look
// for each library a program needs in that folder first.
extern const char* const kEngineModuleFile;

// The script host module's table, the module loaded by the first call and kept for the process;
// the loader's reason when it could not be loaded (given again by every later call).
std::expected<const EngineEntry*, std::string> engine_module();

// Tests only: the file the first load uses instead of kEngineModuleFile.
void use_engine_module_file_for_tests(const char* file_name);

}  // namespace folionix::js
