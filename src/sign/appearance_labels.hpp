#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace folionix::sign {

// The texts a visible signature puts before its detail values, in the order they are checked
// and drawn. Nothing is inserted between a label and its value, hence the trailing ": ".
struct AppearanceLabels {
    std::string signed_by = "Digitally signed by";
    std::string distinguished_name = "DN: ";
    std::string reason = "Reason: ";
    std::string location = "Location: ";
    std::string date = "Date: ";

    // The identifier of the first label ("signed_by", "distinguished_name", "reason", "location",
    // "date") with a character that the WinAnsi standard font cannot draw, and that character;
    // tab, line feed and carriage return pass.
    std::optional<std::pair<std::string_view, char32_t>> first_unencodable() const;
};

}  // namespace folionix::sign
