#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::xfa {

// The tokens of an AcroForm date format: runs of d, m or y in either case (lower-cased), and
// every other character alone.
std::vector<std::string> date_picture_tokens(std::string_view format);

// A data date (Y-M-D) shown in the format; the value unchanged when it is no data date.
std::string format_data_date(std::string_view value, std::string_view format);

// A display text read back by the format as a data date YYYY-MM-DD; none when it does not
// match or names no valid month and day.
std::optional<std::string> parse_display_date(std::string_view text, std::string_view format);

}  // namespace folionix::xfa
