#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tolvo/print/object.hpp"

namespace folionix::tolvo_print {

inline void append_text(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Four decimals, trailing zeros and point dropped; non-finite values and "-0" as "0".
std::string format_number(double value);

// Appends PDF syntax: numbers and strings as their stored tokens, names escaped, dictionary
// entries without separators ("<</Type /Page/Rotate 90>>").
void write_object(const Object& object, std::vector<std::uint8_t>& out);
void write_dictionary(const Dictionary& dict, std::vector<std::uint8_t>& out);
void write_name(std::string_view bytes, std::vector<std::uint8_t>& out);

}  // namespace folionix::tolvo_print
