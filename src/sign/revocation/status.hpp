#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sign/der/time.hpp"
#include "sign/error.hpp"

namespace folionix::sign::revocation {

// CRLs and OCSP responses are refused beyond this size, before any parsing.
inline constexpr std::size_t kMaxRevocationDataSize = 2 * 1024 * 1024;

// What a revocation source says about one certificate at the time of a check.
struct RevocationStatus {
    // The order is the value order of the kind.
    enum class Kind : std::uint8_t {
        Good,     // covered and not listed as revoked
        Revoked,  // listed as revoked since `revocation_time`
        Unknown,  // not usable for the certificate: another issuer, a bad signature, out of date
    };

    Kind kind = Kind::Unknown;
    der::Time revocation_time;  // Revoked only

    static RevocationStatus good() { return {Kind::Good, {}}; }
    static RevocationStatus revoked(const der::Time& since) { return {Kind::Revoked, since}; }
    static RevocationStatus unknown() { return {Kind::Unknown, {}}; }

    bool operator==(const RevocationStatus&) const = default;
};

// A structure error of a CRL or an OCSP response: "revocation: " and what is wrong.
inline Error revocation_error(std::string_view text) {
    return Error::malformed(fmt::format("revocation: {}", text));
}

// Whether `time` lies in [this_update, next_update], both bounds included; without a next
// update only the start bounds it.
inline bool within_update_window(const der::Time& time, const der::Time& this_update,
                                 const std::optional<der::Time>& next_update) {
    return this_update <= time && (!next_update || time <= *next_update);
}

}  // namespace folionix::sign::revocation
