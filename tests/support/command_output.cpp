/*
 * Runs a command through popen and gathers its output in blocks until fread returns zero; the exit
 * status is not passed on.
 */
#include "support/command_output.hpp"

#include <cstdio>

namespace folionix::testing {

std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return out;
}

}  // namespace folionix::testing
