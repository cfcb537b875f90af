#pragma once

// Reference tools (qpdf, mutool, pdftotext, ...) are run through the shell and their answers
// compared with ours.

#include <cstdio>
#include <string>

namespace folionix::testing {

// Everything a shell command writes to its standard output; empty when it can't be started.
inline std::string command_output(const std::string& command) {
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
