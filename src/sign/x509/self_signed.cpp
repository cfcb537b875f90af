/*
 * Builds a certificate by writing its DER by hand: the extensions first, then the part to be
 * signed, then the signature over exactly those octets. The result is passed through
 * parse_certificate, so its fields come from the finished encoding, and a certificate the parser
 * rejects is returned as an error.
 */
#include "sign/x509/self_signed.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"

namespace folionix::sign::x509 {
namespace {

constexpr std::string_view kKeyUsageOid = "2.5.29.15";
constexpr std::string_view kSubjectKeyIdOid = "2.5.29.14";
constexpr std::string_view kExtKeyUsageOid = "2.5.29.37";
constexpr std::string_view kEmailProtectionOid = "1.3.6.1.5.5.7.3.4";
// The extended key usage that marks certificates for signing documents.
constexpr std::string_view kDocumentSigningOid = "1.2.840.113583.1.1.5";

}  // namespace

Bytes encode_extension(std::string_view oid, bool critical, ByteView value) {
    std::vector<Bytes> members = {der::encode_oid(oid)};
    // DER leaves out a value equal to its default, and `critical` defaults to false, so only TRUE
    // is written.
    if (critical) {
        members.push_back(Bytes{0x01, 0x01, 0xFF});
    }
    members.push_back(der::encode_element(0x04, value));
    return der::encode_sequence(members);
}

Bytes encode_time(const der::Time& time) {
    // UTCTime has two year digits, which X.509 reads as 1950 to 2049. The year 2049 is written as
    // "49" with tag 0x17, and 2050 as "2050" with tag 0x18.
    const bool utc = time.year >= 1950 && time.year <= 2049;
    const std::string text =
        utc ? fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}Z", time.year % 100, time.month, time.day,
                          time.hour, time.minute, time.second)
            : fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}Z", time.year, time.month, time.day,
                          time.hour, time.minute, time.second);
    return der::encode_element(utc ? 0x17 : 0x18, as_bytes(text));
}

Result<Certificate> self_signed_certificate(ByteView subject_name, const PrivateKey& key,
                                            const der::Time& start, std::uint32_t years,
                                            ByteView serial) {
    const DigestAlgorithm digest_algorithm = signing_digest(key.public_key());
    // The same identifier goes into the signed part and beside the signature, since X.509 requires
    // the two to match.
    const Bytes algorithm = signature_algorithm_identifier(key, digest_algorithm);
    der::Time end = start;
    end.year += years;
    // 29 February of a year that has none would be no date at all: the day before it is.
    const bool leap = (end.year % 4 == 0 && end.year % 100 != 0) || end.year % 400 == 0;
    // From 29 February 2024, one year gives 28 February 2025, while four years keep 29 February
    // 2028.
    if (end.month == 2 && end.day == 29 && !leap) end.day = 28;

    const Bytes spki = key.public_key().encode_spki();
    const Bytes key_id = digest(DigestAlgorithm::Sha1, spki);
    // The key usage octets are a BIT STRING of length 2 with 6 unused bits; 0xC0 sets named bits 0
    // and 1, read back as kDigitalSignature | kNonRepudiation. The key identifier is an OCTET
    // STRING of its own inside the one encode_extension adds.
    const Bytes extensions = der::encode_sequence({
        encode_extension(kKeyUsageOid, true, Bytes{0x03, 0x02, 0x06, 0xC0}),
        encode_extension(kSubjectKeyIdOid, false, der::encode_element(0x04, key_id)),
        encode_extension(kExtKeyUsageOid, false,
                         der::encode_sequence({der::encode_oid(kEmailProtectionOid),
                                               der::encode_oid(kDocumentSigningOid)})),
    });
    const Bytes name = to_bytes(subject_name);
    // The members are positional, so their order is fixed. The version number 2 means version 3,
    // and `name` appears as issuer and again as subject, which makes build_chain stop at this
    // certificate.
    const Bytes tbs = der::encode_sequence({
        der::encode_element(0xA0, der::encode_element(0x02, Bytes{2})),
        der::encode_unsigned_integer(serial),
        algorithm,
        name,
        der::encode_sequence({encode_time(start), encode_time(end)}),
        name,
        spki,
        der::encode_element(0xA3, extensions),
    });
    const Bytes signature = FOLIONIX_TRY(key.sign(digest_algorithm, tbs));
    return parse_certificate(
        der::encode_sequence({tbs, algorithm, der::encode_bit_string(signature)}));
}

}  // namespace folionix::sign::x509
