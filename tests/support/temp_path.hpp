#pragma once

#include <filesystem>
#include <string_view>

namespace folionix::testing {

// A path in the temporary folder named after `name` and this process: CTest runs the tests of
// one program side by side, each in its own process, so a fixed name would be written by two at
// once.
std::filesystem::path unique_temp_path(std::string_view name);

}  // namespace folionix::testing
