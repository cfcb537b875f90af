#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "sign/bytes.hpp"

namespace folionix::sign::pdf {

// A revocation stream of the document security store is decoded up to this size.
inline constexpr std::uint64_t kMaxDssStreamSize = 1ull << 30;

// The decoded data of the streams that the /DSS dictionary lists under `key` ("CRLs", "OCSPs"),
// in order. A value that is not an array gives nothing; items that are not streams and streams
// that do not decode are passed over.
std::vector<Bytes> dss_streams(const cos::Dictionary& dss, const cos::Document& document,
                               std::string_view key);

}  // namespace folionix::sign::pdf
