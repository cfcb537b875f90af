/*
 * Copies what a certificate's extensions say into its fields, one extension per call. The value is
 * read as a single element and the OID picks the handler; OCSP and CRL addresses are added to
 * lists, while the other handlers set their field anew. Key usage, basic constraints and extended
 * key usage are handled even when the value cannot be read, because their mere presence limits the
 * certificate.
 */
#include "sign/x509/extensions.hpp"

#include <array>

#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"

namespace folionix::sign::x509 {
namespace {

constexpr std::array<std::string_view, 11> kRecognized = {
    "2.5.29.14", "2.5.29.15", "2.5.29.17", "2.5.29.18",         "2.5.29.19",        "2.5.29.31",
    "2.5.29.32", "2.5.29.35", "2.5.29.37", "1.3.6.1.5.5.7.1.1", "1.3.6.1.5.5.7.1.3",
};

constexpr std::string_view kOcspAccess = "1.3.6.1.5.5.7.48.1";
constexpr std::uint8_t kUri = 0x86;

// A DER BIT STRING puts named bit 0 in the top bit of its first octet, while the key usage
// constants put it in the lowest. So 0x06 becomes 0x60, which is kKeyCertSign | kCrlSign.
std::uint8_t reversed_bits(std::uint8_t b) {
    std::uint8_t out = 0;
    for (int i = 0; i < 8; ++i) {
        if (b & (1 << i)) {
            out |= static_cast<std::uint8_t>(1 << (7 - i));
        }
    }
    return out;
}

// The URI form of a GeneralName carries a context tag that hides its string type. The copy is
// retagged as UTF8String so that decode_string can read it; text that does not decode gives an
// empty string.
std::string uri_text(const der::Element& element) {
    der::Element as_utf8 = element;
    as_utf8.tag = 0x0C;
    return der::decode_string(as_utf8).value_or(std::string());
}

void authority_information_access(Certificate& c, const der::Element& value) {
    const auto descriptions = der::children(value);
    if (!descriptions) {
        return;
    }
    for (const der::Element& description : *descriptions) {
        const auto parts = der::children(description);
        // An access description is a method OID followed by a location, so both must be there. A
        // bad entry is passed over without losing the others.
        if (!parts || parts->size() < 2) {
            continue;
        }
        const auto method = der::oid_to_string((*parts)[0]);
        if (method && *method == kOcspAccess && (*parts)[1].tag == kUri) {
            c.ocsp_urls.push_back(uri_text((*parts)[1]));
        }
    }
}

void crl_distribution_points(Certificate& c, const der::Element& value) {
    const auto points = der::children(value);
    if (!points) {
        return;
    }
    for (const der::Element& point : *points) {
        const auto parts = der::children(point);
        if (!parts) {
            continue;
        }
        for (const der::Element& part : *parts) {
            if (part.tag != 0xA0) {
                continue;
            }
            // Two layers share the tag 0xA0. The outer one wraps a choice and holds exactly one
            // element; the inner one is the full name, whose content is a run of GeneralNames with
            // no SEQUENCE around them, hence the element-by-element loop below.
            const auto name = der::read_single_element(part.content, part.ber);
            if (!name || name->tag != 0xA0) {
                continue;
            }
            ByteView rest = name->content;
            while (!rest.empty()) {
                const auto general_name = der::read_element(rest, name->ber);
                if (!general_name) {
                    // The start of the next name is unknown after a failed read, so the walk ends
                    // here and keeps the addresses already found.
                    break;
                }
                if (general_name->element.tag == kUri) {
                    c.crl_urls.push_back(uri_text(general_name->element));
                }
                rest = general_name->rest;
            }
        }
    }
}

void key_usage(Certificate& c, const der::Element& value) {
    const ByteView content = value.content;
    std::uint16_t bits = 0;
    // Octet 0 of a BIT STRING counts the unused bits, so the flags start at octet 1. Octet 2, when
    // present, holds named bits 8 and up: 0x80 there becomes 0x0100.
    if (content.size() > 1) {
        bits |= reversed_bits(content[1]);
    }
    if (content.size() > 2) {
        bits |= static_cast<std::uint16_t>(reversed_bits(content[2]) << 8);
    }
    c.key_usage = bits;
}

void basic_constraints(Certificate& c, const std::optional<der::Element>& value) {
    c.has_basic_constraints = true;
    if (!value) {
        return;
    }
    const auto parts = der::children(*value);
    c.is_ca = false;
    c.path_len.reset();
    if (!parts) {
        return;
    }
    // cA defaults to false and may be left out, so an empty sequence or one starting with the path
    // length is no CA. A BOOLEAN counts as true unless it is the single octet 0x00.
    c.is_ca = !parts->empty() && (*parts)[0].tag == 0x01 &&
              !((*parts)[0].content.size() == 1 && (*parts)[0].content[0] == 0);
    for (const der::Element& part : *parts) {
        if (part.tag != 0x02) {
            continue;
        }
        const ByteView content = part.content;
        // An empty, negative or over-long number becomes 0, the strictest limit: in build_chain
        // such a CA can issue only the end certificate. Nine octets are let through because a
        // 64-bit value may need a leading 0x00.
        if (content.empty() || content.size() > 9 || content[0] >= 0x80) {
            c.path_len = 0;
            return;
        }
        std::uint64_t v = 0;
        bool over = false;
        for (const std::uint8_t b : content) {
            // Tested before the shift, as the top octet of v would be lost by it.
            over = over || v > (UINT64_MAX >> 8);
            v = (v << 8) | b;
        }
        // Large values are capped, not cut: 01 00 00 00 00 is 2^32 and becomes UINT32_MAX, where a
        // plain cast would give 0.
        c.path_len = over || v > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(v);
        return;
    }
}

void extended_key_usage(Certificate& c, const std::optional<der::Element>& value) {
    // Starts as a present but empty list, which every early return leaves in place. The purposes
    // are gathered apart, so one unreadable OID after a good one yields the empty list and not
    // half of it.
    c.extended_key_usage.emplace();
    if (!value || value->tag != 0x30) {
        return;
    }
    const auto parts = der::children(*value);
    if (!parts) {
        return;
    }
    std::vector<std::string> purposes;
    for (const der::Element& part : *parts) {
        auto oid = der::oid_to_string(part);
        if (!oid) {
            return;
        }
        purposes.push_back(std::move(*oid));
    }
    c.extended_key_usage = std::move(purposes);
}

}  // namespace

bool is_recognized_extension(std::string_view oid) {
    for (const std::string_view known : kRecognized) {
        if (known == oid) {
            return true;
        }
    }
    return false;
}

void apply_extension(Certificate& c, std::string_view oid, ByteView bytes) {
    const auto read = der::read_single_element(bytes, false);
    const std::optional<der::Element> value =
        read ? std::optional<der::Element>(*read) : std::nullopt;
    // These three branches must stay ahead of the `!value` test, or an unreadable value would
    // leave the field unset. For key usage that matters: build_chain takes an unset one as no
    // restriction, but 0 as lacking kKeyCertSign.
    if (oid == "2.5.29.15") {
        c.key_usage = 0;  // unreadable: allows nothing
        if (value) {
            key_usage(c, *value);
        }
    } else if (oid == "2.5.29.19") {
        basic_constraints(c, value);
    } else if (oid == "2.5.29.37") {
        extended_key_usage(c, value);
    } else if (!value) {
        return;
    } else if (oid == "1.3.6.1.5.5.7.1.1") {
        authority_information_access(c, *value);
    } else if (oid == "2.5.29.31") {
        crl_distribution_points(c, *value);
    } else if (oid == "2.5.29.14") {
        c.subject_key_id = Bytes(value->content.begin(), value->content.end());
    } else if (oid == "2.5.29.35") {
        const auto parts = der::children(*value);
        c.authority_key_id.reset();
        if (parts) {
            for (const der::Element& part : *parts) {
                if (part.tag == 0x80) {
                    c.authority_key_id = Bytes(part.content.begin(), part.content.end());
                    break;
                }
            }
        }
    }
}

}  // namespace folionix::sign::x509
