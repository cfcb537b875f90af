#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sign/der/element.hpp"

namespace folionix::sign::der {

// Segmented OCTET STRINGs may nest this deep (depths 0 to 15).
inline constexpr unsigned kMaxOctetStringDepth = 16;

// A non-negative INTEGER of up to 64 bits (nine content octets for the leading zero of values of
// 2^63 and above).
Result<std::uint64_t> read_small_uint(const Element& element);

// The bytes of a BIT STRING without unused bits (borrowed).
Result<ByteView> bit_string_bytes(const Element& element);

// The bytes of an OCTET STRING: borrowed when primitive, joined into an owned buffer when the
// BER encoding split it into segments.
class OctetString {
public:
    static OctetString borrowed(ByteView bytes) { return OctetString(bytes); }
    static OctetString owned(Bytes bytes);

    OctetString(OctetString&& other) noexcept;
    OctetString& operator=(OctetString&& other) noexcept;
    OctetString(const OctetString& other);
    OctetString& operator=(const OctetString& other);

    ByteView bytes() const { return view_; }
    Bytes to_bytes() const { return Bytes(view_.begin(), view_.end()); }

private:
    explicit OctetString(ByteView view) : view_(view) {}

    bool is_owned_ = false;
    Bytes owned_;
    ByteView view_;  // into owned_ when is_owned_, else into the caller's buffer
};

// `field` names the value in error texts; `depth` is the segment nesting (callers pass 0).
Result<OctetString> octet_string_bytes(const Element& element, std::string_view field,
                                       unsigned depth = 0);

// The text of a UTF8String, PrintableString, IA5String, TeletexString or BMPString; nothing for
// any other tag, so that the caller chooses what to show.
std::optional<std::string> decode_string(const Element& element);

}  // namespace folionix::sign::der
