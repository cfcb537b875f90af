#pragma once

#include <string>
#include <string_view>

#include "sign/error.hpp"

namespace folionix::sign::pkcs12 {

// A part of a digital-ID file that is missing or unreadable: "PKCS #12: " and its name.
inline Error part_error(std::string_view part) {
    return Error::malformed("PKCS #12: " + std::string(part));
}

}  // namespace folionix::sign::pkcs12
