#pragma once

#include <string>
#include <string_view>

namespace folionix::tolvo_print {

// The spool file's name, which the print queue shows as the job's name: the title without its
// ".pdf", at most 100 characters, unsafe characters as "_", never a reserved device name, and
// "Print.pdf" when nothing is left.
std::string spool_file_name(std::string_view title);

}  // namespace folionix::tolvo_print
