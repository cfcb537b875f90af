/*
 * Puts the process id between stem and extension: in process 42, `page.pdf` becomes `page-42.pdf`
 * in the temporary folder.
 */
#include "support/temp_path.hpp"

#include <unistd.h>

#include <string>

namespace folionix::testing {

std::filesystem::path unique_temp_path(std::string_view name) {
    const std::filesystem::path plain(name);
    return std::filesystem::temp_directory_path() /
           (plain.stem().string() + "-" + std::to_string(::getpid()) + plain.extension().string());
}

}  // namespace folionix::testing
