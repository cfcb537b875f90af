#pragma once

#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// Gives the field a new partial name (trimmed) and answers its new full name. Refused when the
// new full name is taken by another field or would put this field above one ("p.b" beside
// "p.b.c"), since viewers would then share one value between them.
Result<std::string> rename_field(cos::Document& document, std::string_view full_name,
                                 std::string_view new_partial_name);

}  // namespace folionix::forms
