#pragma once

// Reference tools (qpdf, mutool, pdftotext, ...) are run through the shell and their answers
// compared with ours.

#include <string>

namespace folionix::testing {

// Everything a shell command writes to its standard output; empty when it can't be started.
std::string command_output(const std::string& command);

}  // namespace folionix::testing
