#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sign/bytes.hpp"

namespace folionix::sign::der {

// Writers produce complete DER and never fail.

// The identifier octet, the minimal DER length and the content.
Bytes encode_element(std::uint8_t tag, ByteView content);

Bytes concat(const std::vector<Bytes>& encodings);

// SEQUENCE (0x30) of the members in their order.
Bytes encode_sequence(const std::vector<Bytes>& members);

// SET (0x31) of the members in DER order: sorted by their encodings, stably.
Bytes encode_set_of(const std::vector<Bytes>& members);

// INTEGER of a big-endian unsigned magnitude, kept positive.
Bytes encode_unsigned_integer(ByteView magnitude);

Bytes encode_null();

// BIT STRING with no unused bits.
Bytes encode_bit_string(ByteView bytes);

// SEQUENCE of the OID and, when given, the parameters' encoding as it is (no NULL is added).
Bytes encode_algorithm_identifier(std::string_view oid,
                                  std::optional<ByteView> parameters = std::nullopt);

}  // namespace folionix::sign::der
