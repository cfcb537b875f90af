#include "sign/der/values.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "crypt/utf8.hpp"

namespace folionix::sign::der {
namespace {

constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kBitString = 0x03;
constexpr std::uint8_t kOctetString = 0x04;
constexpr std::uint8_t kSegmentedOctetString = 0x24;

std::string latin1(ByteView bytes) {
    std::string out;
    for (const std::uint8_t b : bytes) {
        base::append_utf8(out, b);
    }
    return out;
}

std::string utf16_be(ByteView bytes) {
    std::string out;
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t { return (bytes[2 * i] << 8) | bytes[2 * i + 1]; };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                base::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // An unpaired surrogate becomes U+FFFD there.
        base::append_utf8(out, u);
    }
    return out;
}

}  // namespace

Result<std::uint64_t> read_small_uint(const Element& element) {
    const ByteView content = element.content;
    if (element.tag != kInteger || content.empty() || content.size() > 9 || content[0] >= 0x80 ||
        (content.size() == 9 && content[0] != 0)) {
        return std::unexpected(Error::malformed("expected a small non-negative INTEGER"));
    }
    std::uint64_t value = 0;
    for (const std::uint8_t b : content) {
        value = (value << 8) | b;
    }
    return value;
}

Result<ByteView> bit_string_bytes(const Element& element) {
    if (element.tag != kBitString || element.content.empty() || element.content[0] != 0) {
        return std::unexpected(Error::malformed("expected a whole-byte BIT STRING"));
    }
    return element.content.subspan(1);
}

OctetString OctetString::owned(Bytes bytes) {
    OctetString out(ByteView{});
    out.is_owned_ = true;
    out.owned_ = std::move(bytes);
    out.view_ = out.owned_;
    return out;
}

// A copy or move of an owning string points at its own buffer, never at the source's.
OctetString::OctetString(OctetString&& other) noexcept { *this = std::move(other); }

OctetString& OctetString::operator=(OctetString&& other) noexcept {
    is_owned_ = other.is_owned_;
    owned_ = std::move(other.owned_);
    view_ = is_owned_ ? ByteView(owned_) : other.view_;
    return *this;
}

OctetString::OctetString(const OctetString& other) { *this = other; }

OctetString& OctetString::operator=(const OctetString& other) {
    if (this != &other) {
        is_owned_ = other.is_owned_;
        owned_ = other.owned_;
        view_ = is_owned_ ? ByteView(owned_) : other.view_;
    }
    return *this;
}

Result<OctetString> octet_string_bytes(const Element& element, std::string_view field,
                                       unsigned depth) {
    if (element.tag == kOctetString) {
        return OctetString::borrowed(element.content);
    }
    if (element.tag != kSegmentedOctetString || !element.ber) {
        return std::unexpected(Error::malformed(fmt::format(
            "{}: expected an OCTET STRING, found tag {}", field, tag_text(element.tag))));
    }
    if (depth >= kMaxOctetStringDepth) {
        return std::unexpected(
            Error::malformed(fmt::format("{}: OCTET STRING segments nested too deeply", field)));
    }
    Bytes joined;
    for (const Element& segment : FOLIONIX_TRY(children(element))) {
        const OctetString part = FOLIONIX_TRY(octet_string_bytes(segment, field, depth + 1));
        joined.insert(joined.end(), part.bytes().begin(), part.bytes().end());
    }
    return OctetString::owned(std::move(joined));
}

std::optional<std::string> decode_string(const Element& element) {
    switch (element.tag) {
        case 0x0C:  // UTF8String
        case 0x13:  // PrintableString: the character set is not checked
        case 0x16:  // IA5String
            return crypt::utf8_lossy(as_text(element.content));
        case 0x14:  // TeletexString, read as ISO 8859-1
            return latin1(element.content);
        case 0x1E:  // BMPString
            return utf16_be(element.content);
        default:
            return std::nullopt;
    }
}

}  // namespace folionix::sign::der
