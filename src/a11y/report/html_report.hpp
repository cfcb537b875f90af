#pragma once

#include <string>
#include <string_view>

#include "a11y/checker/check_document.hpp"
#include "a11y/message.hpp"

namespace folionix::a11y::report {

// &, <, > and the quotation mark as entities; the apostrophe stays.
std::string escape_html(std::string_view text);

// The report as one self-contained HTML page, every text translated and then escaped.
std::string write_html(const checker::Report& report, std::string_view file_name,
                       std::string_view created, std::string_view language,
                       const Translator& translate);

}  // namespace folionix::a11y::report
