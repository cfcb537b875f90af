#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::a11y {

// What one page's content may decode to, over its whole Contents array and, in the checker, the
// forms it paints: a thousand references to one small bomb must not ask for a terabyte.
inline constexpr std::uint64_t kPageDecodeBudget = 1ull << 30;

// The bytes of a Contents array, one stream at a time, each decoded stream followed by a line feed
// so that a token cut at a stream's end does not run into the next one. Streams are decoded
// within the budget left; once it is spent nothing more is decoded.
class ContentBytes {
public:
    ContentBytes(const cos::Document& document, std::span<const cos::Object> items,
                 std::uint64_t budget = kPageDecodeBudget);

    std::optional<std::uint8_t> next();
    // Everything that remains, as one vector.
    cos::Bytes collect();
    // Whether some stream was cut short or left out for want of budget.
    bool exhausted() const { return exhausted_; }

private:
    bool load_next_item();

    const cos::Document& document_;
    std::span<const cos::Object> items_;
    std::size_t item_ = 0;
    cos::Bytes current_;
    std::size_t pos_ = 0;
    std::uint64_t budget_;
    bool exhausted_ = false;
};

// Decodes one stream within the budget and takes what it used from it; a failure gives nothing.
// Sets `exhausted` when the budget, not the data, ended the decoding.
cos::Bytes decode_within(const cos::Stream& stream, std::uint64_t& budget, bool& exhausted);

// A page's content as one byte sequence: a single stream exactly as decoded, an array through
// ContentBytes; empty when there is none or it cannot be decoded.
cos::Bytes page_content_bytes(const cos::Document& document, const cos::Dictionary& page,
                              std::uint64_t budget = kPageDecodeBudget);

struct PageContent {
    cos::Bytes bytes;
    bool exhausted = false;  // the budget cut the content short
};
PageContent page_content(const cos::Document& document, const cos::Dictionary& page,
                         std::uint64_t budget = kPageDecodeBudget);

}  // namespace folionix::a11y
