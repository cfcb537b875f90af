#pragma once

#include <fmt/format.h>

#include <string_view>

#include "sign/error.hpp"

namespace folionix::sign::cms {

// A structure error of CMS: "CMS: " and the name of what is wrong.
inline Error cms_error(std::string_view name) {
    return Error::malformed(fmt::format("CMS: {}", name));
}

}  // namespace folionix::sign::cms
