/*
 * Writes the bytes to a temporary file and runs the qpdf command on it, judging soundness by exit
 * status alone.
 */
#include "support/qpdf_check.hpp"

#include <cstdlib>

#include "support/command_output.hpp"
#include "support/temp_files.hpp"

namespace folionix::testing {

namespace {

bool check_passes(const TempFile& file) {
    return std::system(("qpdf --check '" + file.path() + "' >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

bool qpdf_accepts_bytes(std::span<const std::uint8_t> bytes) {
    // The temporary file lives until the full expression ends, so it still exists while qpdf runs.
    return check_passes(TempFile(bytes));
}

QpdfJson qpdf_json(std::span<const std::uint8_t> bytes, const std::string& json_options) {
    const TempFile file(bytes);
    QpdfJson read;
    read.sound = check_passes(file);
    read.json =
        command_output("qpdf --json=2 " + json_options + " '" + file.path() + "' 2>/dev/null");
    return read;
}

}  // namespace folionix::testing
