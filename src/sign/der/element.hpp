#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sign/bytes.hpp"
#include "sign/error.hpp"

namespace folionix::sign::der {

// Indefinite lengths may nest this deep (depths 0 to 47); definite lengths do not count.
inline constexpr unsigned kMaxIndefiniteDepth = 48;
// A long-form length has at most this many octets.
inline constexpr unsigned kMaxLengthOctets = 4;

// One ASN.1 element as read: views into the caller's buffer, which it must not outlive.
struct Element {
    ByteView content;   // without the end-of-contents octets of an indefinite length
    ByteView encoding;  // identifier, length, content and end-of-contents octets
    std::uint8_t tag = 0;  // the identifier octet as it stands (0x30 SEQUENCE, 0xA0 [0] ...)
    bool ber = false;      // the mode its content is read in
};

struct ReadResult {
    Element element;
    ByteView rest;  // the bytes behind the element
};

// Reads one element from the front of the input, in BER mode when `ber` is set. `depth` is the
// nesting of indefinite lengths around it (callers pass 0).
Result<ReadResult> read_element(ByteView input, bool ber, unsigned depth = 0);

// The number of content octets of an indefinite-length element whose content starts the input,
// read at indefinite nesting `depth`.
Result<std::size_t> find_end_of_contents(ByteView input, unsigned depth);

// The input must hold exactly one element.
Result<Element> read_single_element(ByteView input, bool ber);

// The elements that the content holds, in order, read in the element's mode.
Result<std::vector<Element>> children(const Element& element);

// The element itself when its tag is `tag`; otherwise an error naming the field.
Result<Element> expect_tag(const Element& element, std::uint8_t tag, std::string_view field);

// 0x and two lower-case hexadecimal digits, as tags are written in error texts.
std::string tag_text(std::uint8_t tag);

}  // namespace folionix::sign::der
