/*
 * Converts object identifiers between dotted text and DER. On the way out, text is split at the
 * dots, the parts are read as 64-bit numbers, the first two are folded into one subidentifier and
 * the results are written in base 128; reading back undoes these steps. parse_oid_text reports bad
 * text as an error, while encode_oid expects a valid constant and asserts.
 */
#include "sign/der/oid.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <optional>
#include <vector>

#include "sign/der/writer.hpp"

namespace folionix::sign::der {
namespace {

constexpr std::uint8_t kOid = 0x06;
// The largest value with room for seven more bits: (2^57 - 1) * 128 + 127 is exactly 2^64 - 1.
constexpr std::uint64_t kMaxBeforeShift = (std::uint64_t{1} << 57) - 1;

// An unsigned decimal number of at most 2^64 - 1, digits only.
std::optional<std::uint64_t> arc_number(std::string_view part) {
    std::uint64_t value = 0;
    // Refuses signs and the empty parts that split_dots yields for texts such as 1..2.
    if (part.empty() || part.front() < '0' || part.front() > '9') {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Both tests are needed: 12a stops before the end without an error, while a number of 2^64 or
    // more sets the error.
    if (ec != std::errc() || end != part.data() + part.size()) {
        return std::nullopt;
    }
    return value;
}

// Gives at least one part, even for an empty text, so callers may read parts[0] without a check.
std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

Bytes encode_arcs(std::uint64_t first_subidentifier, const std::vector<std::uint64_t>& rest) {
    Bytes content;
    push_base128(content, first_subidentifier);
    for (const std::uint64_t arc : rest) {
        push_base128(content, arc);
    }
    return encode_element(kOid, content);
}

}  // namespace

void push_base128(Bytes& out, std::uint64_t value) {
    // Ten groups of seven bits are enough for 64 bits.
    std::uint8_t groups[10];
    int count = 0;
    // Groups are gathered lowest first and written highest first, with the top bit set on all but
    // the last. 840 is 6 * 128 + 72 and becomes 86 48. The loop runs at least once, so zero
    // becomes the single octet 00.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(groups[--count] | 0x80);
    }
    out.push_back(groups[0]);
}

Result<std::string> oid_to_string(const Element& element) {
    if (element.tag != kOid) {
        return std::unexpected(Error::malformed("expected an OID"));
    }
    std::string text;
    bool first = true;
    std::uint64_t value = 0;
    bool inside = false;
    for (const std::uint8_t b : element.content) {
        // Tested before the shift, which would otherwise push high bits out unnoticed.
        if (value > kMaxBeforeShift) {
            return std::unexpected(Error::malformed("OID arc too large"));
        }
        value = (value << 7) | (b & 0x7F);
        inside = (b & 0x80) != 0;
        if (inside) {
            continue;
        }
        if (first) {
            // The first subidentifier is 40 times the first arc plus the second. The first arc is
            // capped at 2, whose second arc may exceed 39: 42 gives 1.2, and 1079 gives 2.999.
            const std::uint64_t x = std::min<std::uint64_t>(value / 40, 2);
            text = fmt::format("{}.{}", x, value - 40 * x);
            first = false;
        } else {
            text += fmt::format(".{}", value);
        }
        value = 0;
    }
    // The last octet had its top bit set and so announced another one.
    if (inside) {
        return std::unexpected(Error::malformed("truncated OID"));
    }
    return text;
}

Result<Bytes> parse_oid_text(std::string_view text) {
    const std::vector<std::string_view> parts = split_dots(text);
    const auto invalid_arc = [] { return std::unexpected(Error::malformed("invalid OID arc")); };
    const std::optional<std::uint64_t> first = arc_number(parts[0]);
    if (!first) {
        return invalid_arc();
    }
    if (parts.size() < 2) {
        return std::unexpected(Error::malformed("OID needs two arcs"));
    }
    const std::optional<std::uint64_t> second = arc_number(parts[1]);
    if (!second) {
        return invalid_arc();
    }
    // Under 0 and 1 the second arc ends at 39, because 1.40 would encode to 80, the same as 2.0.
    // Testing the first arc at the start also keeps 40 * *first small before the overflow test
    // uses it.
    if (*first > 2 || (*first < 2 && *second > 39) ||
        *second > UINT64_MAX - 40 * *first) {
        return std::unexpected(Error::malformed("invalid OID prefix"));
    }
    std::vector<std::uint64_t> rest;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::optional<std::uint64_t> arc = arc_number(parts[i]);
        if (!arc) {
            return invalid_arc();
        }
        rest.push_back(*arc);
    }
    return encode_arcs(40 * *first + *second, rest);
}

Bytes encode_oid(std::string_view constant) {
    const std::vector<std::string_view> parts = split_dots(constant);
    std::vector<std::uint64_t> arcs;
    for (const std::string_view part : parts) {
        const std::optional<std::uint64_t> arc = arc_number(part);
        assert(arc && "valid OID constant");
        // Where asserts are compiled out, an unreadable part becomes 0 and the encoding goes on.
        arcs.push_back(arc.value_or(0));
    }
    assert(arcs.size() >= 2 && "valid OID constant");
    // Keeps arcs[1] and begin() + 2 valid when asserts are compiled out and the text has a single
    // part.
    arcs.resize(std::max<std::size_t>(arcs.size(), 2));
    return encode_arcs(40 * arcs[0] + arcs[1], {arcs.begin() + 2, arcs.end()});
}

}  // namespace folionix::sign::der
