/*
 * Reads a DER revocation list into a Crl and answers from it whether a certificate is revoked.
 * parse_crl checks structure alone and verifies nothing; it keeps the exact signed bytes, so
 * crl_status can check the signature later, once the issuer is known. crl_status consults the
 * entries only after names, signature and time window have all passed. verify_issuer_signature
 * also serves the OCSP code, for the signer of a response.
 */
#include "sign/revocation/crl.hpp"

#include "base/try.hpp"
#include "sign/der/values.hpp"
#include "sign/serial.hpp"
#include "sign/signature_algorithm.hpp"
#include "sign/verify.hpp"

namespace folionix::sign::revocation {
namespace {

constexpr std::uint8_t kUtcTime = 0x17;
constexpr std::uint8_t kGeneralizedTime = 0x18;

Result<std::vector<RevokedEntry>> read_revoked(const der::Element& list) {
    std::vector<RevokedEntry> entries;
    for (const der::Element& entry : FOLIONIX_TRY(der::children(list))) {
        const std::vector<der::Element> fields = FOLIONIX_TRY(der::children(entry));
        // Serial number and revocation date are both required; further fields are allowed.
        if (fields.size() < 2) {
            return std::unexpected(revocation_error("revoked entry"));
        }
        // The reason code and other entry extensions after the date are not read.
        entries.push_back({to_bytes(normalized_serial(fields[0].content)),
                           FOLIONIX_TRY(der::read_time(fields[1]))});
    }
    return entries;
}

}  // namespace

Result<Crl> parse_crl(ByteView bytes) {
    if (bytes.empty() || bytes.size() > kMaxRevocationDataSize) {
        return std::unexpected(revocation_error("CRL is empty or exceeds the 2 MiB limit"));
    }
    const der::Element element = FOLIONIX_TRY(der::read_single_element(bytes, false));
    const der::Element list = FOLIONIX_TRY(der::expect_tag(element, 0x30, "CertificateList"));
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(list));
    if (parts.size() != 3) {
        return std::unexpected(revocation_error("CertificateList"));
    }
    const std::vector<der::Element> tbs = FOLIONIX_TRY(der::children(parts[0]));
    // The version is optional; the inner signature identifier after it is stepped over.
    std::size_t at = !tbs.empty() && tbs[0].tag == 0x02 ? 2 : 1;
    // Issuer and thisUpdate must both be present: with a version `at` is 2 and four elements are
    // needed, without one it is 1 and three are enough.
    if (tbs.empty() || at + 1 >= tbs.size()) {
        return std::unexpected(revocation_error("tbsCertList"));
    }
    Crl crl;
    crl.issuer_der = to_bytes(tbs[at].encoding);
    crl.this_update = FOLIONIX_TRY(der::read_time(tbs[at + 1]));
    at += 2;
    // nextUpdate is optional and told from the entry list by its tag alone, so `at` moves on only
    // when a time stood here.
    if (at < tbs.size() && (tbs[at].tag == kUtcTime || tbs[at].tag == kGeneralizedTime)) {
        crl.next_update = FOLIONIX_TRY(der::read_time(tbs[at]));
        ++at;
    }
    // Anything else here, the [0] crlExtensions of a list without entries among them, leaves
    // the list empty; nothing after the entries is read.
    if (at < tbs.size() && tbs[at].tag == 0x30) {
        crl.revoked = FOLIONIX_TRY(read_revoked(tbs[at]));
    }
    // The signature covers the whole element, tag and length included; keeping the content alone
    // would make verification fail.
    crl.tbs_der = to_bytes(parts[0].encoding);
    crl.signature_algorithm_der = to_bytes(parts[1].encoding);
    crl.signature = to_bytes(FOLIONIX_TRY(der::bit_string_bytes(parts[2])));
    return crl;
}

RevocationStatus crl_status(const Crl& crl, const x509::Certificate& certificate,
                            const x509::Certificate& issuer, const der::Time& time) {
    // Names match by their exact encodings, as issuers are found everywhere else.
    if (crl.issuer_der != issuer.subject.der || crl.issuer_der != certificate.issuer.der ||
        !verify_issuer_signature(crl.tbs_der, crl.signature_algorithm_der, crl.signature, issuer) ||
        !within_update_window(time, crl.this_update, crl.next_update)) {
        return RevocationStatus::unknown();
    }
    // The first entry with the serial decides, and its date is handed back without being compared
    // with `time`.
    for (const RevokedEntry& entry : crl.revoked) {
        if (same_serial(entry.serial, certificate.serial)) {
            return RevocationStatus::revoked(entry.revocation_date);
        }
    }
    return RevocationStatus::good();
}

bool verify_issuer_signature(ByteView signed_der, ByteView algorithm_der, ByteView signature,
                             const x509::Certificate& signer) {
    const auto identifier = der::read_single_element(algorithm_der, false);
    if (!identifier) {
        return false;
    }
    const auto algorithm = parse_signature_algorithm(*identifier);
    if (!algorithm) {
        return false;
    }
    // Ed25519 signs the data itself, as in certificates; rsaEncryption and id-ecPublicKey name
    // no digest and are refused.
    if (algorithm->scheme.kind == SignatureScheme::Kind::Ed25519) {
        const auto valid = verify_ed25519(signer.public_key, *algorithm, signed_der, signature);
        return valid && *valid;
    }
    if (!algorithm->digest) {
        return false;
    }
    // The caller gets a plain yes or no, so notes about how the signature was read have nowhere to
    // go.
    Notes discarded;
    const auto valid =
        verify_signature(signer.public_key, *algorithm, *algorithm->digest,
                         digest(*algorithm->digest, signed_der), signature, discarded);
    // An error and a negative verdict both come out as false.
    return valid && *valid;
}

}  // namespace folionix::sign::revocation
