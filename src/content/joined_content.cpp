#include "content/joined_content.hpp"

#include <algorithm>

namespace folionix::content {
namespace {

template <typename Stream>
JoinedContent join(std::span<const Stream> streams) {
    JoinedContent joined;
    std::size_t total = 0;
    for (const auto& stream : streams) {
        total += stream.size() + 1;
    }
    joined.bytes.reserve(total);
    joined.ends.reserve(streams.size());
    for (const auto& stream : streams) {
        joined.bytes.insert(joined.bytes.end(), stream.begin(), stream.end());
        joined.bytes.push_back(' ');
        joined.ends.push_back(joined.bytes.size());
    }
    return joined;
}

class Splicer {
  public:
    explicit Splicer(const JoinedContent& joined) : joined_(joined), out_(joined.ends.size()) {
        for (std::size_t i = 0; i < out_.size(); ++i) {
            out_[i].reserve(stream_end(i) - stream_start(i));
        }
    }

    // Gives each stream the part of [from, to) inside its own bytes.
    void copy(std::uint64_t from, std::uint64_t to) {
        for (std::size_t i = stream_index_of(joined_, from); i < out_.size() && from < to; ++i) {
            const std::uint64_t begin = std::max(from, stream_start(i));
            const std::uint64_t end = std::min(to, stream_end(i));
            if (begin < end) {
                out_[i].insert(out_[i].end(), joined_.bytes.begin() + begin,
                               joined_.bytes.begin() + end);
            }
        }
    }

    void append(std::uint64_t at, const cos::Bytes& bytes) {
        const std::size_t i = stream_index_of(joined_, at);
        if (i < out_.size()) {
            out_[i].insert(out_[i].end(), bytes.begin(), bytes.end());
        }
    }

    std::vector<cos::Bytes> take() { return std::move(out_); }

  private:
    std::uint64_t stream_start(std::size_t i) const {
        return i == 0 ? 0 : std::min(joined_.ends[i - 1], stream_end(i));
    }
    // Just before the separator; clamped so that odd offsets cannot reach past the bytes.
    std::uint64_t stream_end(std::size_t i) const {
        const std::uint64_t end = joined_.ends[i] == 0 ? 0 : joined_.ends[i] - 1;
        return std::min<std::uint64_t>(end, joined_.bytes.size());
    }

    const JoinedContent& joined_;
    std::vector<cos::Bytes> out_;
};

}  // namespace

JoinedContent JoinedContent::make(std::span<const cos::ByteView> streams) {
    return join(streams);
}

JoinedContent JoinedContent::make(std::span<const cos::Bytes> streams) {
    return join(streams);
}

std::size_t stream_index_of(const JoinedContent& joined, std::uint64_t offset) {
    if (joined.ends.empty()) {
        return 0;
    }
    const auto at_or_below = static_cast<std::size_t>(
        std::upper_bound(joined.ends.begin(), joined.ends.end(), offset) - joined.ends.begin());
    return std::min(at_or_below, joined.ends.size() - 1);
}

std::vector<CommentFlags> pad_u16(const JoinedContent& joined, const ParsedContent& parsed) {
    std::vector<CommentFlags> flags = parsed.comment_flags;
    if (flags.size() < joined.ends.size()) {
        flags.resize(joined.ends.size(), CommentFlags{0, 0});
    }
    return flags;
}

std::vector<cos::Bytes> splice_streams(const JoinedContent& joined,
                                       std::span<const Replacement> replacements) {
    const std::uint64_t total = joined.bytes.size();
    Splicer splicer(joined);
    std::uint64_t cursor = 0;
    for (const auto& replacement : replacements) {
        const std::uint64_t start = std::min(std::max(replacement.start, cursor), total);
        splicer.copy(cursor, start);
        if (!replacement.bytes.empty()) {
            splicer.append(start, replacement.bytes);
        }
        cursor = std::clamp(replacement.end, start, total);
    }
    splicer.copy(cursor, total);
    return splicer.take();
}

}  // namespace folionix::content
