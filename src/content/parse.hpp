#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "cos/byte_buffer.hpp"

namespace folionix::content {

// Per stream of joined content: [0] the stream begins inside a comment from an earlier stream,
// [1] a comment runs past the stream's end. Each flag is 0 or 1.
using CommentFlags = std::array<std::uint8_t, 2>;

struct ParsedContent {
    std::vector<Operation> operations;
    // One pair per end offset given to the parser.
    std::vector<CommentFlags> comment_flags;
    // Bytes and operands passed over; zero means the content parsed cleanly, and a caller that
    // rewrites content can leave it alone otherwise.
    std::uint64_t skipped = 0;
};

// Reads a whole content stream. `ends` are the end offsets of joined content (see
// JoinedContent), or empty for a single stream. Never fails: what cannot be read is skipped and
// counted.
ParsedContent parse(cos::ByteView bytes, std::span<const std::uint64_t> ends = {});

}  // namespace folionix::content
