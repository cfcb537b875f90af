#include "support/qpdf_check.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_path.hpp"

namespace folionix::testing {

bool qpdf_accepts_bytes(std::span<const std::uint8_t> bytes) {
    const auto path = unique_temp_path("folionix-qpdf-check.pdf");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const bool sound = std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()) == 0;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return sound;
}

}  // namespace folionix::testing
