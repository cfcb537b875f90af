/*
 * Parses X.509 certificates into owned data and answers what signing and verification ask of them:
 * validity, signature by a given key, and fitness for signing documents. parse_certificate walks
 * the to-be-signed fields in order, leaving the key to parse_spki and the extensions to
 * read_extensions, whose findings check_signing_certificate later judges. The signed bytes are
 * kept exactly as encoded, because is_signed_by digests or verifies those and not a re-encoding.
 * signing_unusable_reason rewords the messages of check_signing_certificate, so the two have to
 * change together.
 */
#include "sign/x509/certificate.hpp"

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/try.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/digest.hpp"
#include "sign/ec_curves.hpp"
#include "sign/pdf/hex_text.hpp"
#include "sign/signature_algorithm.hpp"
#include "sign/verify.hpp"
#include "sign/x509/extensions.hpp"

namespace folionix::sign::x509 {
namespace {

Error malformed(std::string_view text) { return Error::malformed(std::string(text)); }

Bytes copy(ByteView bytes) { return Bytes(bytes.begin(), bytes.end()); }

// One leading 0x00 of an INTEGER of two or more octets is its sign octet, not part of the value.
Bytes unsigned_magnitude(ByteView content) {
    // DER puts 00 before a value whose top bit is set, so 00 C3 stands for C3. A lone 00 is the
    // number zero and stays.
    if (content.size() >= 2 && content[0] == 0) {
        content = content.subspan(1);
    }
    return copy(content);
}

// The extensions of one [3] element.
Result<void> read_extensions(Certificate& c, const der::Element& tagged) {
    const der::Element list = FOLIONIX_TRY(der::read_single_element(tagged.content, tagged.ber));
    for (const der::Element& extension : FOLIONIX_TRY(der::children(list))) {
        const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(extension));
        if (parts.empty()) {
            continue;
        }
        const auto oid = der::oid_to_string(parts[0]);
        if (!oid || parts.back().tag != 0x04) {
            continue;
        }
        // The critical flag is optional and sits between the OID and the value, so only an
        // extension of three parts can carry it. 01 01 FF is critical and 01 01 00 is not; any
        // other content of the BOOLEAN counts as critical too.
        const bool critical = parts.size() == 3 && parts[1].tag == 0x01 &&
                              !(parts[1].content.size() == 1 && parts[1].content[0] == 0);
        if (critical && !is_recognized_extension(*oid)) {
            c.unrecognized_critical_extensions.push_back(*oid);
        }
        apply_extension(c, *oid, parts.back().content);
    }
    return {};
}

// Purposes are compared as dotted text, and one match is enough for check_signing_certificate.
constexpr std::array<std::string_view, 6> kDocumentSigningPurposes = {
    "2.5.29.37.0",          "1.3.6.1.5.5.7.3.4",      "1.3.6.1.5.5.7.3.3",
    "1.3.6.1.5.5.7.3.36",   "1.2.840.113583.1.1.5",   "1.3.6.1.4.1.311.10.3.12",
};

// signing_unusable_reason recognizes this template and cuts its text at "does not allow" and at
// the last closing parenthesis. Both have to survive any rewording.
constexpr std::string_view kKeyUsageMessage =
    "The signer's certificate does not allow digital signatures (its key usage has neither "
    "digital signature nor non-repudiation).";
// This message and the next begin with the words that signing_unusable_reason strips as a prefix;
// worded otherwise, they would come out of it unshortened.
constexpr std::string_view kExtendedKeyUsageMessage =
    "The signer's certificate is not issued for signing documents (its extended key usage has no "
    "document-signing purpose).";
constexpr std::string_view kCriticalExtensionsMessage =
    "The signer's certificate has critical extensions Folionix does not recognize ({}).";

}  // namespace

Result<KeyAlgorithm> parse_spki(const der::Element& spki) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(spki));
    if (parts.size() != 2) {
        return std::unexpected(malformed("SubjectPublicKeyInfo"));
    }
    const std::vector<der::Element> algorithm = FOLIONIX_TRY(der::children(parts[0]));
    if (algorithm.empty()) {
        return std::unexpected(malformed("key algorithm"));
    }
    const std::string oid = FOLIONIX_TRY(der::oid_to_string(algorithm[0]));
    const ByteView key = FOLIONIX_TRY(der::bit_string_bytes(parts[1]));
    KeyAlgorithm result;
    // A key of an unknown kind is a result and not an error, so its certificate still parses and
    // can be shown. The description later becomes the error text when such a key is used to
    // verify, and the full encoding is kept because no other field describes the key.
    const auto unsupported = [&](std::string description) {
        result.kind = KeyAlgorithm::Kind::Unsupported;
        result.description = std::move(description);
        result.spki = copy(spki.encoding);
        return result;
    };
    if (oid == kRsaEncryptionOid) {
        // For RSA the bit string holds a nested sequence of modulus and exponent. For the elliptic
        // curves and Ed25519 below, its bytes are the key itself and are kept as they are.
        const der::Element rsa = FOLIONIX_TRY(der::read_single_element(key, false));
        const std::vector<der::Element> numbers = FOLIONIX_TRY(der::children(rsa));
        if (numbers.size() != 2) {
            return std::unexpected(malformed("RSAPublicKey"));
        }
        result.kind = KeyAlgorithm::Kind::Rsa;
        result.modulus = unsigned_magnitude(numbers[0].content);
        result.exponent = unsigned_magnitude(numbers[1].content);
        return result;
    }
    if (oid == kEcPublicKeyOid) {
        if (algorithm.size() < 2) {
            return unsupported("elliptic curve ?");
        }
        const std::string curve = FOLIONIX_TRY(der::oid_to_string(algorithm[1]));
        const auto kind = curve_kind(curve);
        if (!kind) {
            return unsupported(fmt::format("elliptic curve {}", curve));
        }
        result.kind = *kind;
        result.key = copy(key);
        return result;
    }
    if (oid == kEd25519Oid) {
        result.kind = KeyAlgorithm::Kind::Ed25519;
        result.key = copy(key);
        return result;
    }
    return unsupported(fmt::format("public key algorithm {}", oid));
}

Result<Certificate> parse_certificate(ByteView bytes) {
    const der::ReadResult read = FOLIONIX_TRY(der::read_element(bytes, false));
    if (!read.rest.empty()) {
        return std::unexpected(malformed("trailing bytes after DER element"));
    }
    const der::Element outer = FOLIONIX_TRY(der::expect_tag(read.element, 0x30, "Certificate"));
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(outer));
    if (parts.size() != 3) {
        return std::unexpected(malformed("Certificate"));
    }
    const std::vector<der::Element> t = FOLIONIX_TRY(der::children(parts[0]));
    Certificate c;
    std::size_t at = 0;
    // The version is an optional [0] element, and its presence shifts what follows: the serial is
    // t[1] with it and t[0] without. An unreadable version is taken as 2, the encoded value of
    // X.509 v3.
    if (!t.empty() && t[0].tag == 0xA0) {
        const auto version = der::read_single_element(t[0].content, t[0].ber);
        const auto value = version ? der::read_small_uint(*version) : Result<std::uint64_t>(2);
        c.version = value.value_or(2);
        at = 1;
    }
    // Hands out the fields one after another and advances `at`, so the calls below must stay in
    // certificate order. Running out of fields gives an error that names the missing one.
    const auto next = [&](std::string_view missing) -> Result<der::Element> {
        if (at >= t.size()) {
            return std::unexpected(malformed(missing));
        }
        return t[at++];
    };
    const der::Element serial = FOLIONIX_TRY(der::expect_tag(FOLIONIX_TRY(next("serial")), 0x02, "serial"));
    c.serial = copy(serial.content);
    ++at;  // the inner signature algorithm is not compared with the outer one
    c.issuer = FOLIONIX_TRY(DistinguishedName::parse(FOLIONIX_TRY(next("issuer"))));
    const std::vector<der::Element> validity =
        FOLIONIX_TRY(der::children(FOLIONIX_TRY(next("validity"))));
    if (validity.size() != 2) {
        return std::unexpected(malformed("validity"));
    }
    c.subject = FOLIONIX_TRY(DistinguishedName::parse(FOLIONIX_TRY(next("subject"))));
    c.public_key = FOLIONIX_TRY(parse_spki(FOLIONIX_TRY(next("public key"))));
    // What remains is optional. Only [3] holds extensions; other elements, such as the unique
    // identifiers, are passed over.
    for (; at < t.size(); ++at) {
        if (t[at].tag == 0xA3) {
            FOLIONIX_TRY_VOID(read_extensions(c, t[at]));
        }
    }
    c.der = copy(bytes);
    // The encoding includes tag and length, since the issuer's signature covers those octets as
    // well.
    c.tbs_der = copy(parts[0].encoding);
    c.signature_algorithm_der = copy(parts[1].encoding);
    c.signature = copy(FOLIONIX_TRY(der::bit_string_bytes(parts[2])));
    c.not_before = FOLIONIX_TRY(der::read_time(validity[0]));
    c.not_after = FOLIONIX_TRY(der::read_time(validity[1]));
    return c;
}

// Both ends belong to the validity period, so a certificate is still valid at the very second of
// not_after.
bool Certificate::valid_at(const der::Time& time) const {
    return not_before <= time && time <= not_after;
}

// Answers only whether the key made the signature; names, dates and the issuer's right to sign are
// left to the caller. Anything unreadable or unsupported gives false, so a caller cannot tell it
// from a wrong signature.
bool Certificate::is_signed_by(const KeyAlgorithm& key) const {
    const auto element = der::read_single_element(signature_algorithm_der, false);
    if (!element) {
        return false;
    }
    const auto algorithm = parse_signature_algorithm(*element);
    if (!algorithm) {
        return false;
    }
    // Ed25519 takes the signed bytes themselves, so it has to branch off before the digest is
    // required and computed.
    if (algorithm->scheme.kind == SignatureScheme::Kind::Ed25519) {
        const auto valid = verify_ed25519(key, *algorithm, tbs_der, signature);
        return valid && *valid;
    }
    if (!algorithm->digest) {
        return false;
    }
    const Bytes hash = digest(*algorithm->digest, tbs_der);
    Notes notes;
    const auto valid = verify_signature(key, *algorithm, *algorithm->digest, hash, signature, notes);
    return valid && *valid;
}

// The serial is the INTEGER's content as encoded, so a leading sign octet shows up in the text.
std::string Certificate::serial_hex() const { return pdf::hex_upper(serial); }

std::string Certificate::to_pem() const {
    const std::string base64 = base::base64_encode(der);
    std::string lines;
    // The line break goes before each line except the first, so a length that is a multiple of 64
    // leaves no blank line at the end. 100 characters give lines of 64 and 36.
    for (std::size_t at = 0; at < base64.size(); at += 64) {
        if (at > 0) {
            lines += '\n';
        }
        lines += base64.substr(at, 64);
    }
    return fmt::format("-----BEGIN CERTIFICATE-----\n{}\n-----END CERTIFICATE-----\n", lines);
}

// Reports the first obstacle only, in the order key usage, extended key usage, critical
// extensions. A usage extension that is absent restricts nothing, and for key usage either of the
// two bits is enough.
std::optional<Message> check_signing_certificate(const Certificate& c) {
    if (c.key_usage && (*c.key_usage & (kDigitalSignature | kNonRepudiation)) == 0) {
        return Message(kKeyUsageMessage);
    }
    if (c.extended_key_usage) {
        bool fits = false;
        for (const std::string& purpose : *c.extended_key_usage) {
            for (const std::string_view accepted : kDocumentSigningPurposes) {
                fits = fits || purpose == accepted;
            }
        }
        if (!fits) {
            return Message(kExtendedKeyUsageMessage);
        }
    }
    if (!c.unrecognized_critical_extensions.empty()) {
        return Message(kCriticalExtensionsMessage,
                       MessageArg{MessageArg::Text{
                           fmt::format("{}", fmt::join(c.unrecognized_critical_extensions, ", "))}});
    }
    return std::nullopt;
}

// Turns the full sentence into a clause that can follow a certificate's name, in lower case and
// without a full stop.
std::optional<std::string> signing_unusable_reason(const Certificate& certificate) {
    const std::optional<Message> message = check_signing_certificate(certificate);
    if (!message) {
        return std::nullopt;
    }
    std::string_view text = message->text();
    if (message->templ() == kKeyUsageMessage) {
        const std::size_t from = text.find("does not allow");
        const std::size_t to = text.rfind(')');
        // The +1 keeps the closing parenthesis and drops the full stop after it: "it does not
        // allow digital signatures (its key usage has neither digital signature nor
        // non-repudiation)".
        return fmt::format("it {}", text.substr(from, to + 1 - from));
    }
    constexpr std::string_view kPrefix = "The signer's certificate ";
    // "The signer's certificate is not issued for signing documents (...)." becomes "it is not
    // issued for signing documents (...)". Text without the prefix is returned whole.
    if (text.size() > 24 && text.starts_with(kPrefix)) {
        text.remove_prefix(kPrefix.size());
        if (text.ends_with('.')) {
            text.remove_suffix(1);
        }
        return fmt::format("it {}", text);
    }
    return std::string(text);
}

// Reads no further than the name needs, so it can still name a certificate whose key, dates or
// extensions make parse_certificate fail.
std::optional<DistinguishedName> subject_of(ByteView bytes) {
    const auto outer = der::read_single_element(bytes, false);
    if (!outer || outer->tag != 0x30) {
        return std::nullopt;
    }
    const auto parts = der::children(*outer);
    if (!parts || parts->empty()) {
        return std::nullopt;
    }
    const auto t = der::children((*parts)[0]);
    if (!t || t->empty()) {
        return std::nullopt;
    }
    // Version, serial, signature algorithm, issuer and validity come before the subject, which
    // puts it at 5, or at 4 when the version is left out.
    const std::size_t index = (*t)[0].tag == 0xA0 ? 5 : 4;
    if (index >= t->size()) {
        return std::nullopt;
    }
    const auto name = DistinguishedName::parse((*t)[index]);
    return name ? std::optional<DistinguishedName>(*name) : std::nullopt;
}

}  // namespace folionix::sign::x509
