/*
 * Builds the DER bytes of a signature from the inside out: the signed attributes are encoded
 * first, the key signs them, and the results are wrapped layer by layer up to the ContentInfo. A
 * time-stamp token is added in a separate step, which takes a finished signature apart, appends
 * one field to its signer and wraps it again. The encoded bytes are all that passes from one step
 * to the other.
 */
#include "sign/cms/builder.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "sign/cms/cms_error.hpp"
#include "sign/cms/content_info.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"

namespace folionix::sign::cms {
Bytes encode_attribute(std::string_view type, const Bytes& value) {
    return der::encode_sequence({der::encode_oid(type), der::encode_set_of({value})});
}

Result<Bytes> build_signed_data(const PrivateKey& key, const x509::Certificate& signer,
                                const std::vector<x509::Certificate>& chain,
                                DigestAlgorithm algorithm, ByteView message_digest) {
    // ESSCertIDv2 defaults to SHA-256 and DER leaves default values out, so the hash stands
    // without an algorithm identifier. Another hash would need one in front of it.
    const Bytes certificate_hash = digest(DigestAlgorithm::Sha256, signer.der);
    const Bytes serial = der::encode_unsigned_integer(signer.serial);
    // GeneralNames with one directoryName, tag [4]. A Name is a CHOICE, so the tag wraps the whole
    // Name encoding instead of replacing its SEQUENCE tag.
    const Bytes general_names = der::encode_sequence({der::encode_element(0xA4, signer.issuer.der)});
    const Bytes cert_id = der::encode_sequence(
        {der::encode_element(0x04, certificate_hash), der::encode_sequence({general_names, serial})});
    const Bytes signing_certificate = der::encode_sequence({der::encode_sequence({cert_id})});
    Bytes attributes = der::encode_set_of(
        {encode_attribute(kContentTypeOid, der::encode_oid(kDataOid)),
         encode_attribute(kMessageDigestOid, der::encode_element(0x04, message_digest)),
         encode_attribute(kSigningCertificateV2Oid, signing_certificate)});
    // Must run while the attributes still begin with 0x31; after the next line the same octets
    // would hash differently.
    const Bytes signature = FOLIONIX_TRY(key.sign(algorithm, attributes));
    attributes[0] = 0xA0;  // the signed octets carry the SET tag, the field its context tag
    const Bytes digest_id = der::encode_algorithm_identifier(digest_oid(algorithm));
    // Serves both structures: 1 is the version of a SignerInfo that names its certificate by
    // issuer and serial number, and of a SignedData over plain data.
    const Bytes version = der::encode_element(0x02, Bytes{1});
    const Bytes signer_info = der::encode_sequence(
        {version, der::encode_sequence({signer.issuer.der, serial}), digest_id, attributes,
         signature_algorithm_identifier(key, algorithm), der::encode_element(0x04, signature)});
    std::vector<Bytes> certificates = {signer.der};
    for (const x509::Certificate& certificate : chain) {
        // The chain may include the signer's own certificate, which is already first in the list.
        if (certificate.der != signer.der) {
            certificates.push_back(certificate.der);
        }
    }
    const Bytes signed_data = der::encode_sequence(
        {version, der::encode_set_of({digest_id}), der::encode_sequence({der::encode_oid(kDataOid)}),
         der::encode_element(0xA0, der::concat(certificates)), der::encode_set_of({signer_info})});
    return der::encode_sequence(
        {der::encode_oid(kSignedDataOid), der::encode_element(0xA0, signed_data)});
}

Result<Bytes> add_timestamp_token(ByteView signature, ByteView token) {
    const std::vector<der::Element> members = FOLIONIX_TRY(signed_data_members(signature, false));
    const std::size_t set_index = FOLIONIX_TRY(signer_infos_index(members));
    const std::vector<der::Element> signers = FOLIONIX_TRY(der::children(members[set_index]));
    if (signers.empty()) {
        return std::unexpected(cms_error("no signer"));
    }
    const std::vector<der::Element> fields = FOLIONIX_TRY(der::children(signers[0]));
    // The six are version, sid, digest algorithm, signed attributes, signature algorithm and
    // signature; a signer without signed attributes has five and is refused.
    if (fields.size() < 6) {
        return std::unexpected(cms_error("malformed signerInfo"));
    }
    std::vector<Bytes> signer_fields;
    // Copied octet for octet, since re-encoding the signed attributes could change what the
    // signature covers.
    for (const der::Element& field : fields) {
        signer_fields.push_back(to_bytes(field.encoding));
    }
    const Bytes attribute = der::encode_sequence(
        {der::encode_oid(kTimestampTokenOid), der::encode_element(0x31, token)});
    // [1] stands in place of the SET tag, so the single attribute sits directly inside it.
    signer_fields.push_back(der::encode_element(0xA1, attribute));
    std::vector<Bytes> new_members;
    for (std::size_t i = 0; i < members.size(); ++i) {
        new_members.push_back(i == set_index
                                  ? der::encode_set_of({der::encode_sequence(signer_fields)})
                                  : to_bytes(members[i].encoding));
    }
    return der::encode_sequence({der::encode_oid(kSignedDataOid),
                                 der::encode_element(0xA0, der::encode_sequence(new_members))});
}

}  // namespace folionix::sign::cms
