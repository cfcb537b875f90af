/*
 * Turns the octets of a CMS signature into the values that validation works on. The outer parse
 * opens the ContentInfo, collects content and certificates, and hands the first signer to the
 * SignerInfo parser, which walks the fields by position and passes the two attribute sets to their
 * readers. Structural errors end the parse, while an unreadable certificate is left out. The
 * signer's certificate is looked up afterwards, by comparing the sid with the collected
 * certificates.
 */
#include "sign/cms/signed_data.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "sign/cms/cms_error.hpp"
#include "sign/cms/content_info.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/der/writer.hpp"
#include "sign/serial.hpp"

namespace folionix::sign::cms {
namespace {

Bytes copy(ByteView bytes) { return Bytes(bytes.begin(), bytes.end()); }

// One attribute: its type and its first value, when it has them.
struct Attribute {
    std::string type;
    // A view into the parsed bytes, to be copied before it is kept.
    std::optional<der::Element> value;
};

// Nothing for an attribute without an OID type; reader errors of the attribute pass through.
Result<std::optional<Attribute>> read_attribute(const der::Element& element) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(element));
    if (parts.empty()) {
        return std::optional<Attribute>();
    }
    auto type = der::oid_to_string(parts[0]);
    // An unreadable type drops this attribute alone; the callers go on with the next one.
    if (!type) {
        return std::optional<Attribute>();
    }
    Attribute attribute{std::move(*type), std::nullopt};
    if (parts.size() >= 2) {
        const auto values = der::children(parts[1]);
        // A value set that does not parse counts as no value, so the attribute's presence is still
        // reported.
        if (values && !values->empty()) {
            attribute.value = values->front();
        }
    }
    return std::optional<Attribute>(std::move(attribute));
}

// Fills the signer from the [0] field. Attributes are read in order, so when a type occurs twice
// the later value overwrites the earlier one.
Result<void> read_signed_attributes(SignerInfo& info, const der::Element& element) {
    // The kept bytes are always a definite-length SET: what CMS digests.
    const bool indefinite = element.encoding.size() > 1 && element.encoding[1] == 0x80;
    if (indefinite) {
        // Gives the content a new header and drops the end-of-contents octets: A0 80, content, 00
        // 00 becomes 31, a definite length and the content.
        info.signed_attributes = der::encode_element(0x31, element.content);
    } else {
        // With a definite length only the tag differs: 0xA0 in the SignerInfo, 0x31 in what is
        // digested.
        info.signed_attributes = copy(element.encoding);
        (*info.signed_attributes)[0] = 0x31;
    }
    for (const der::Element& child : FOLIONIX_TRY(der::children(element))) {
        const std::optional<Attribute> attribute = FOLIONIX_TRY(read_attribute(child));
        if (!attribute) {
            continue;
        }
        const std::string& type = attribute->type;
        // Only presence is recorded, and before the value check, so an attribute without a value
        // counts too.
        if (type == kSigningCertificateOid || type == kSigningCertificateV2Oid) {
            info.has_signing_certificate = true;
        }
        if (!attribute->value) {
            continue;
        }
        const der::Element& value = *attribute->value;
        if (type == kMessageDigestOid) {
            info.message_digest = copy(value.content);
        } else if (type == kContentTypeOid) {
            auto oid = der::oid_to_string(value);
            // A value that is not a readable OID leaves the field empty, just as an absent
            // attribute does.
            info.content_type = oid ? std::optional<std::string>(std::move(*oid)) : std::nullopt;
        } else if (type == kSigningTimeOid) {
            const auto time = der::read_time(value);
            info.signing_time = time ? std::optional<der::Time>(*time) : std::nullopt;
        }
    }
    return {};
}

Result<void> read_unsigned_attributes(SignerInfo& info, const der::Element& element) {
    for (const der::Element& child : FOLIONIX_TRY(der::children(element))) {
        const std::optional<Attribute> attribute = FOLIONIX_TRY(read_attribute(child));
        if (!attribute || attribute->type != kTimestampTokenOid) {
            continue;
        }
        info.has_timestamp_attribute = true;
        // Assigned for each token attribute, so a last one without a value clears an earlier token
        // while the flag stays set.
        info.timestamp_token = attribute->value
                                   ? std::optional<Bytes>(copy(attribute->value->encoding))
                                   : std::nullopt;
    }
    return {};
}

}  // namespace

// Takes the fields by position: sid and digest algorithm at 1 and 2, then a cursor that steps over
// the optional signed attributes to the signature algorithm and the signature. The version at 0 is
// not looked at.
Result<SignerInfo> parse_signer_info(const der::Element& element) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(element));
    SignerInfo info;
    if (parts.size() < 2) {
        return std::unexpected(cms_error("sid"));
    }
    const der::Element& sid = parts[1];
    if (sid.tag == 0x30) {
        const std::vector<der::Element> pair = FOLIONIX_TRY(der::children(sid));
        if (pair.size() != 2) {
            return std::unexpected(cms_error("issuerAndSerialNumber"));
        }
        info.sid = IssuerAndSerialNumber{copy(pair[0].encoding), copy(pair[1].content)};
    } else {
        // The other choice is an OCTET STRING whose tag [0] replaces, so the content is the key
        // identifier itself.
        info.sid = SubjectKeyIdentifier{copy(sid.content)};
    }
    if (parts.size() < 3) {
        return std::unexpected(cms_error("digestAlgorithm"));
    }
    const std::vector<der::Element> digest_parts = FOLIONIX_TRY(der::children(parts[2]));
    if (digest_parts.empty()) {
        return std::unexpected(cms_error("digestAlgorithm"));
    }
    const std::string digest_oid = FOLIONIX_TRY(der::oid_to_string(digest_parts[0]));
    const std::optional<DigestAlgorithm> algorithm = digest_from_oid(digest_oid);
    if (!algorithm) {
        // Reported as unsupported, not malformed, so that a well-formed signature with an unknown
        // digest can be told from a broken one.
        return std::unexpected(Error::unsupported(fmt::format("digest {}", digest_oid)));
    }
    info.digest_algorithm = *algorithm;
    std::size_t at = 3;
    if (at < parts.size() && parts[at].tag == 0xA0) {
        FOLIONIX_TRY_VOID(read_signed_attributes(info, parts[at]));
        ++at;
    }
    if (at >= parts.size()) {
        return std::unexpected(cms_error("signatureAlgorithm"));
    }
    info.signature_algorithm = FOLIONIX_TRY(parse_signature_algorithm(parts[at]));
    ++at;
    if (at >= parts.size()) {
        return std::unexpected(cms_error("signature"));
    }
    info.signature = FOLIONIX_TRY(der::octet_string_bytes(parts[at], "signature")).to_bytes();
    // Starts behind the signature; fields with tags other than [1] are passed over.
    for (++at; at < parts.size(); ++at) {
        if (parts[at].tag == 0xA1) {
            FOLIONIX_TRY_VOID(read_unsigned_attributes(info, parts[at]));
        }
    }
    return info;
}

Result<SignedData> parse_signed_data(ByteView bytes) {
    SignedData result;
    const std::vector<der::Element> members = FOLIONIX_TRY(signed_data_members(bytes, true));
    // The second octet is the ContentInfo's length, and 0x80 there means indefinite. The note
    // depends on this outermost length only.
    if (bytes.size() > 1 && bytes[1] == 0x80) {
        result.notes.push_back(kBerNote);
    }
    if (members.size() < 3) {
        return std::unexpected(cms_error("encapContentInfo"));
    }
    const std::vector<der::Element> encapsulated = FOLIONIX_TRY(der::children(members[2]));
    if (encapsulated.size() >= 2 && encapsulated[1].tag == 0xA0) {
        // [0] is an explicit tag here, so the octet string is one whole element inside it.
        const der::Element econtent =
            FOLIONIX_TRY(der::read_single_element(encapsulated[1].content, true));
        // A primitive OCTET STRING has tag 0x04. Other tags get the note first, and
        // octet_string_bytes then reads or refuses the element.
        if (econtent.tag != 0x04) {
            result.notes.push_back(kSegmentedContentNote);
        }
        result.content = FOLIONIX_TRY(der::octet_string_bytes(econtent, "eContent")).to_bytes();
    }
    for (std::size_t i = 3; i < members.size(); ++i) {
        // [0] holds the certificates; the CRLs carry [1] and are passed over.
        if (members[i].tag != 0xA0) {
            continue;
        }
        for (const der::Element& candidate : FOLIONIX_TRY(der::children(members[i]))) {
            // A plain certificate is a SEQUENCE; the other kinds that CMS allows here carry
            // context tags.
            if (candidate.tag != 0x30) {
                continue;
            }
            // One unreadable certificate does not fail the signature; it is just not there for the
            // signer lookup.
            if (auto certificate = x509::parse_certificate(candidate.encoding)) {
                result.certificates.push_back(std::move(*certificate));
            }
        }
    }
    const std::size_t signer_infos = FOLIONIX_TRY(signer_infos_index(members));
    const std::vector<der::Element> signers = FOLIONIX_TRY(der::children(members[signer_infos]));
    if (signers.empty()) {
        return std::unexpected(cms_error("no signer"));
    }
    result.signer = FOLIONIX_TRY(parse_signer_info(signers[0]));
    return result;
}

// Returns the first match, or null when none fits. The pointer leads into `certificates`, so it
// must not outlive this object or a change to that vector.
const x509::Certificate* SignedData::signer_certificate() const {
    for (const x509::Certificate& certificate : certificates) {
        if (const auto* ski = std::get_if<SubjectKeyIdentifier>(&signer.sid)) {
            if (certificate.subject_key_id && *certificate.subject_key_id == ski->key_id) {
                return &certificate;
            }
        } else {
            const auto& issuer_serial = std::get<IssuerAndSerialNumber>(signer.sid);
            // A serial number is unique only within its issuer, so both must match. Issuers are
            // compared octet for octet, so the same name encoded differently does not match.
            if (certificate.issuer.der == issuer_serial.issuer &&
                same_serial(certificate.serial, issuer_serial.serial)) {
                return &certificate;
            }
        }
    }
    return nullptr;
}

// The whole signature must parse, its signer included; otherwise certificates already read are
// dropped.
std::vector<x509::Certificate> certificates_of(ByteView bytes) {
    auto parsed = parse_signed_data(bytes);
    return parsed ? std::move(parsed->certificates) : std::vector<x509::Certificate>{};
}

}  // namespace folionix::sign::cms
