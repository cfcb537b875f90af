/*
 * Splits BER and DER octets into elements without copying them. One element is read from the
 * front, its children are read on request from its content, and the mode travels with each
 * element, so nested reads follow the outermost one. For an indefinite length, read_element and
 * find_end_of_contents call each other: one measures a child, the other adds up the children until
 * the closing zero octets. The depth passed between them bounds that recursion.
 */
#include "sign/der/element.hpp"

#include <fmt/format.h>

#include "base/try.hpp"

namespace folionix::sign::der {
namespace {

constexpr std::uint8_t kConstructed = 0x20;
constexpr std::uint8_t kHighTagNumber = 0x1F;
constexpr std::uint8_t kIndefinite = 0x80;

Error malformed(std::string_view text) { return Error::malformed(std::string(text)); }

}  // namespace

std::string tag_text(std::uint8_t tag) { return fmt::format("0x{:02x}", tag); }

Result<ReadResult> read_element(ByteView input, bool ber, unsigned depth) {
    if (input.empty()) {
        return std::unexpected(malformed("truncated DER"));
    }
    const std::uint8_t tag = input[0];
    // Five low bits all set announce a tag number in further octets, which the one-octet `tag`
    // field cannot hold.
    if ((tag & kHighTagNumber) == kHighTagNumber) {
        return std::unexpected(malformed("multi-byte DER tags are not supported"));
    }
    if (input.size() < 2) {
        return std::unexpected(malformed("truncated DER length"));
    }
    const std::uint8_t first = input[1];
    std::size_t header = 2;
    std::uint64_t length = 0;
    bool indefinite = false;
    if (first < 0x80) {
        length = first;
    } else if (first == kIndefinite) {
        if (!ber) {
            return std::unexpected(malformed("indefinite lengths are not allowed in DER"));
        }
        if ((tag & kConstructed) == 0) {
            return std::unexpected(malformed("an indefinite length needs a constructed element"));
        }
        indefinite = true;
    } else {
        const unsigned count = first - 0x80;
        // Four octets keep the length below 2^32, so the 64-bit sums below cannot overflow. The
        // input has at least 2 octets here, so the subtraction cannot wrap.
        if (count > kMaxLengthOctets || input.size() - 2 < count) {
            return std::unexpected(malformed("unsupported DER length"));
        }
        for (unsigned i = 0; i < count; ++i) {
            // Big-endian: 82 01 00 gives count 2, length 256 and a header of 4 octets.
            length = (length << 8) | input[2 + i];
        }
        header += count;
    }
    std::uint64_t total = 0;
    if (indefinite) {
        length = FOLIONIX_TRY(find_end_of_contents(input.subspan(header), depth));
        // The added 2 are the end-of-contents octets: 30 80 02 01 05 00 00 has a content length of
        // 3 and a total of 7.
        total = header + length + 2;
    } else {
        total = header + length;
    }
    // Must come before the views are cut, since std::span does not promise to check its bounds.
    if (total > input.size()) {
        return std::unexpected(malformed("DER element runs past the end"));
    }
    ReadResult result;
    result.element.tag = tag;
    result.element.ber = ber;
    result.element.content = input.subspan(header, length);
    result.element.encoding = input.first(total);
    result.rest = input.subspan(total);
    return result;
}

Result<std::size_t> find_end_of_contents(ByteView input, unsigned depth) {
    if (depth >= kMaxIndefiniteDepth) {
        return std::unexpected(malformed("BER elements nested too deeply"));
    }
    std::size_t at = 0;
    while (true) {
        const ByteView rest = input.subspan(at);
        if (rest.empty()) {
            return std::unexpected(malformed("an indefinite length with no end-of-contents"));
        }
        // Tested at element boundaries only, so zero octets inside a child's content do not end
        // the search.
        if (rest.size() >= 2 && rest[0] == 0 && rest[1] == 0) {
            return at;
        }
        // Recurses further only if the child is itself of indefinite length; a definite one is
        // stepped over by its length, its content unread.
        const ReadResult child = FOLIONIX_TRY(read_element(rest, true, depth + 1));
        // An element takes at least 2 octets, so each round moves forward.
        at += child.element.encoding.size();
    }
}

Result<Element> read_single_element(ByteView input, bool ber) {
    const ReadResult read = FOLIONIX_TRY(read_element(input, ber, 0));
    if (!read.rest.empty()) {
        return std::unexpected(malformed("trailing bytes after DER element"));
    }
    return read.element;
}

Result<std::vector<Element>> children(const Element& element) {
    std::vector<Element> out;
    ByteView rest = element.content;
    while (!rest.empty()) {
        // The nesting depth starts again at 0 for each child. Empty content gives an empty vector,
        // and one unreadable child fails the whole list.
        ReadResult read = FOLIONIX_TRY(read_element(rest, element.ber, 0));
        out.push_back(read.element);
        rest = read.rest;
    }
    return out;
}

Result<Element> expect_tag(const Element& element, std::uint8_t tag, std::string_view field) {
    if (element.tag != tag) {
        return std::unexpected(Error::malformed(fmt::format(
            "{}: expected tag {}, found {}", field, tag_text(tag), tag_text(element.tag))));
    }
    return element;
}

}  // namespace folionix::sign::der
