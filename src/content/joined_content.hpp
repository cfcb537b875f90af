#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "content/parse.hpp"
#include "cos/byte_buffer.hpp"

namespace folionix::content {

// The content streams of one page as one byte vector, so that an operation may cross a stream
// boundary. Each stream is followed by one space; ends[i] is the offset just after the space of
// stream i, where stream i + 1 begins.
struct JoinedContent {
    cos::Bytes bytes;
    std::vector<std::uint64_t> ends;

    static JoinedContent make(std::span<const cos::ByteView> streams);
    static JoinedContent make(std::span<const cos::Bytes> streams);
};

// The index of the stream holding a joined offset; a separator belongs to the stream before it.
std::size_t stream_index_of(const JoinedContent& joined, std::uint64_t offset);

// The parsed content's comment flags, one pair per stream of `joined` (missing pairs are zero).
std::vector<CommentFlags> pad_u16(const JoinedContent& joined, const ParsedContent& parsed);

// Bytes to put in place of the joined range [start, end).
struct Replacement {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    cos::Bytes bytes;
};

// The streams rewritten with the replacements (ordered by start, not overlapping), one vector per
// stream, separators left out. A replacement goes to the stream holding its start, so one that
// starts at a separator ends the stream before it.
std::vector<cos::Bytes> splice_streams(const JoinedContent& joined,
                                       std::span<const Replacement> replacements);

}  // namespace folionix::content
