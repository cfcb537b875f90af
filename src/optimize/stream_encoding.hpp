#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::optimize {

// Streams shorter than this are not worth compressing.
inline constexpr std::uint64_t MIN_ENCODED_STREAM = 64;

// Flate-encodes every stream without a filter, and drops the ASCII layer in front of other
// filters, keeping each change only when the stream gets smaller. The number of streams
// replaced; never fails.
std::uint64_t encode_streams(cos::Document& document);

// The stream without its leading ASCIIHex or ASCII85 layer when that is smaller; none when the
// stream has decode parameters, is an object stream or an image, or the layer cannot go.
std::optional<cos::Stream> strip_ascii_filter(const cos::Stream& stream);

// The written length of the stream: its dictionary with /Length set, plus the raw data.
std::optional<std::uint64_t> serialized_stream_size(const cos::Stream& stream);

bool has_crypt_filter(const std::vector<std::string>& names);

}  // namespace folionix::optimize
