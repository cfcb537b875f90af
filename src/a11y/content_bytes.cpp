/*
 * Turns a page's Contents into plain bytes while charging the decoded size to one budget.
 * page_content sends a single stream straight to decode_within and an array through ContentBytes,
 * which calls decode_within for each stream it reaches. The budget is passed by reference, so what
 * one stream uses is gone for the next, and the exhausted flag stays set once it is set.
 */
#include "a11y/content_bytes.hpp"

#include <algorithm>

#include "a11y/structure.hpp"
#include "base/gcc_uninitialized.hpp"
#include "cos/stream_data.hpp"
#include "filters/error.hpp"

namespace folionix::a11y {

// Moving the decoded result into bytes_or_empty inlines std::expected's move here, which GCC 12
// reports as maybe uninitialised in the error alternative it never reads.
FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
cos::Bytes decode_within(const cos::Stream& stream, std::uint64_t& budget, bool& exhausted) {
    if (budget == 0) {
        exhausted = true;
        return {};
    }
    const std::uint64_t limit = std::min(budget, cos::kMaxDecodedBytes);
    std::expected<cos::Bytes, cos::Error> decoded = stream.decode(limit);
    if (decoded) {
        // With 1000 bytes left, a stream of 300 leaves 700. The min keeps the unsigned budget from
        // wrapping should a result be larger than it.
        budget -= std::min<std::uint64_t>(budget, decoded->size());
        return std::move(*decoded);
    }
    // The bytes decoded before the limit was met are spent all the same: without this the next
    // reference to the same bomb would decode them again.
    if (decoded.error().message() == filters::Error::limit_exceeded(limit).to_string()) {
        // The match above is on the message text, so both sides must be given the same `limit`.
        budget = 0;
        exhausted = true;
    }
    return bytes_or_empty(std::move(decoded));
}
FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON

ContentBytes::ContentBytes(const cos::Document& document, std::span<const cos::Object> items,
                           std::uint64_t budget)
    : document_(document), items_(items), budget_(budget) {}

bool ContentBytes::load_next_item() {
    while (item_ < items_.size()) {
        const cos::SharedObject object = document_.resolve(items_[item_++]);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr) continue;
        // A stream that fails to decode, or that comes after the budget is spent, still yields its
        // line feed, so a true return means at least one byte.
        current_ = decode_within(*stream, budget_, exhausted_);
        current_.push_back('\n');
        pos_ = 0;
        return true;
    }
    return false;
}

std::optional<std::uint8_t> ContentBytes::next() {
    while (pos_ >= current_.size()) {
        current_.clear();
        pos_ = 0;
        if (!load_next_item()) return std::nullopt;
    }
    return current_[pos_++];
}

// Starts with what next() has not handed out yet and leaves the reader empty, so a later next()
// gives nullopt.
cos::Bytes ContentBytes::collect() {
    cos::Bytes out;
    if (pos_ < current_.size()) out.insert(out.end(), current_.begin() + pos_, current_.end());
    current_.clear();
    pos_ = 0;
    while (load_next_item()) {
        out.insert(out.end(), current_.begin(), current_.end());
        current_.clear();
    }
    return out;
}

PageContent page_content(const cos::Document& document, const cos::Dictionary& page,
                         std::uint64_t budget) {
    const cos::Object* contents = page.get("Contents");
    if (contents == nullptr) return {};
    const cos::SharedObject resolved = document.resolve(*contents);
    if (const cos::Array* array = resolved->as_array()) {
        ContentBytes reader(document, *array, budget);
        cos::Bytes bytes = reader.collect();
        return {std::move(bytes), reader.exhausted()};
    }
    if (const cos::Stream* stream = resolved->as_stream()) {
        PageContent out;
        out.bytes = decode_within(*stream, budget, out.exhausted);
        return out;
    }
    return {};
}

cos::Bytes page_content_bytes(const cos::Document& document, const cos::Dictionary& page,
                              std::uint64_t budget) {
    return page_content(document, page, budget).bytes;
}

}  // namespace folionix::a11y
