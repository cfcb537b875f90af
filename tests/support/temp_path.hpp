#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace folionix::testing {

// A path in the temporary folder named after `name` and this process: CTest runs the tests of
// one program side by side, each in its own process, so a fixed name would be written by two at
// once.
inline std::filesystem::path unique_temp_path(std::string_view name) {
    const std::filesystem::path plain(name);
    return std::filesystem::temp_directory_path() /
           (plain.stem().string() + "-" + std::to_string(::getpid()) + plain.extension().string());
}

}  // namespace folionix::testing
