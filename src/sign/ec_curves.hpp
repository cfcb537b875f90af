#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "sign/key_algorithm.hpp"

namespace folionix::sign {

struct EcCurve {
    int nid;                     // OpenSSL's curve number
    std::string_view name;       // OpenSSL's group name
    std::string_view key_error;  // the malformed-data text of an unusable key
    std::size_t width;           // field width in octets
};

// The curve of an ECDSA key kind.
std::optional<EcCurve> curve_of(KeyAlgorithm::Kind kind);

}  // namespace folionix::sign
