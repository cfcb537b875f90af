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
    std::string_view oid;        // the namedCurve of its keys, dotted
};

// The curve of an ECDSA key kind.
std::optional<EcCurve> curve_of(KeyAlgorithm::Kind kind);

// The ECDSA key kind of a namedCurve OID.
std::optional<KeyAlgorithm::Kind> curve_kind(std::string_view oid);

}  // namespace folionix::sign
