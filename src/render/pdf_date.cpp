/*
 * Shortens a PDF date by slicing fixed digit positions, without interpreting any field.
 */
#include "render/pdf_date.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace folionix::render {

std::string parse_pdf_date(std::string_view text) {
    std::string_view rest = text;
    while (rest.starts_with("D:"))
        rest.remove_prefix(2);
    // The length test comes first because begin() + 12 must lie within the text; the fallback
    // returns it with its prefix.
    if (rest.size() < 12 ||
        !std::all_of(rest.begin(), rest.begin() + 12, [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(text);
    return fmt::format("{}-{}-{} {}:{}", rest.substr(0, 4), rest.substr(4, 2), rest.substr(6, 2),
                       rest.substr(8, 2), rest.substr(10, 2));
}

}  // namespace folionix::render
