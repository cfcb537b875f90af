#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "cos/byte_buffer.hpp"
#include "cos/error.hpp"
#include "cos/object.hpp"
#include "cos/object_id.hpp"
#include "cos/parser.hpp"

namespace folionix::cos::parser {

// Gives the integer value of the object (number, generation) that an indirect /Length names, or
// nothing when it cannot. An empty resolver never resolves.
using LengthResolver =
    std::function<std::optional<std::int64_t>(std::uint32_t number, std::uint16_t generation)>;

struct IndirectObject {
    ObjectId id;
    Object object;
};

// Reads "N G obj" and one object at `start` of `bytes`, including a stream's data. When `shared`
// is given it holds the same bytes as the slice and a stream's data becomes a window into it;
// otherwise the data is copied into a buffer of its own. With `keys`, a dictionary keeps only
// the entries they name (as parse_object_keeping); a stream is read whole.
Result<IndirectObject> parse_indirect_object(ByteView bytes, const SharedBuffer& shared,
                                             std::uint64_t start, const LengthResolver& resolver,
                                             std::optional<KeptKeys> keys = std::nullopt);

// Whether "endstream" (after white space and comments) follows `length` data bytes at `data_start`.
bool endstream_follows(ByteView bytes, std::uint64_t data_start, std::int64_t length);

}  // namespace folionix::cos::parser
