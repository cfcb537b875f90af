#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::forms {

// The masks of the special formats: zip code, zip + 4, phone number, social security number
// (values above 3 count as 3).
std::string_view special_mask(std::uint8_t special);

// The value laid into the mask: "9" takes a digit 0-9, "A" a letter, "O" and "X" a letter or
// digit; other value characters are skipped, other mask characters written as they are. None
// when the value runs short, a character does not fit, or letters or digits are left over.
std::optional<std::string> apply_mask(std::string_view mask, std::string_view value);

}  // namespace folionix::forms
