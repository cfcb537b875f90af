/*
 * Builds a password-protected PKCS #12 file from a digital ID. The certificates and the key are
 * encrypted separately with PBES2 and become two ContentInfo elements of one sequence. An HMAC
 * over that sequence, keyed from the same password in its UTF-16 form, closes the file. The first
 * failing step ends the writing and its error is returned.
 */
#include "sign/der/writer.hpp"
#include "base/try.hpp"
#include "sign/cms/builder.hpp"
#include "sign/der/element.hpp"
#include "sign/der/oid.hpp"
#include "sign/pkcs12/bags.hpp"
#include "sign/pkcs12/derivation.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/pkcs12/encryption.hpp"
#include "sign/pkcs12/oids.hpp"
#include "sign/pkcs12/password.hpp"

namespace folionix::sign::pkcs12 {
namespace {

Bytes integer(std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return der::encode_unsigned_integer(bytes);
}

// The 0xA0 element is the explicit [0] wrapper, so the content must arrive as a complete DER
// element with its own tag.
Bytes content_info(std::string_view type, const Bytes& content) {
    return der::encode_sequence({der::encode_oid(type), der::encode_element(0xA0, content)});
}

// localKeyId and, when there is one, friendlyName, in DER SET OF order.
Bytes bag_attributes(const DigitalId& identity) {
    // The SHA-1 digest of the certificate serves as an identifier here. The same attributes go on
    // the certificate bag and the key bag, which lets a reader pair the two.
    std::vector<Bytes> attributes = {cms::encode_attribute(
        kLocalKeyIdOid,
        der::encode_element(0x04, digest(DigestAlgorithm::Sha1, identity.certificate.der)))};
    if (identity.friendly_name) {
        attributes.push_back(cms::encode_attribute(
            kFriendlyNameOid, der::encode_element(0x1E, utf16_be_bytes(*identity.friendly_name))));
    }
    return der::encode_set_of(attributes);
}

// The certificates' SafeContents under PBES2, as the encryptedData ContentInfo.
Result<Bytes> certificates_content(const DigitalId& identity, ByteView password,
                                   const Bytes& attributes) {
    // Only the identity's own certificate carries the attributes; chain certificates get none, so
    // none of them can be taken for the key's partner.
    std::vector<Bytes> bags = {cert_bag(attributes, identity.certificate.der, true)};
    for (const x509::Certificate& certificate : identity.chain) {
        bags.push_back(cert_bag({}, certificate.der, false));
    }
    const Bytes encrypted = FOLIONIX_TRY(encrypt_pbes2(password, der::encode_sequence(bags)));
    // The EncryptedPrivateKeyInfo shape is taken apart: its algorithm goes into the
    // EncryptedContentInfo as it is, its ciphertext into the implicit [0].
    const der::Element whole = FOLIONIX_TRY(der::read_single_element(encrypted, false));
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(whole));
    // The algorithm is copied with its tag and length, but of the ciphertext only the content is
    // taken, because the implicit tag replaces the OCTET STRING tag: 04 10 and 16 bytes become 80
    // 10 and the same 16 bytes.
    const Bytes info = der::encode_sequence({der::encode_oid(kDataOid), to_bytes(parts[0].encoding),
                                             der::encode_element(0x80, parts[1].content)});
    return content_info(kEncryptedDataOid, der::encode_sequence({integer(0), info}));
}

Result<Bytes> key_content(const DigitalId& identity, ByteView password, const Bytes& attributes) {
    // The result already has the EncryptedPrivateKeyInfo shape a shrouded bag holds, so it goes in
    // whole, unlike the certificates' ciphertext.
    const Bytes shrouded = FOLIONIX_TRY(encrypt_pbes2(password, identity.key.pkcs8().view()));
    const Bytes bag = der::encode_sequence(
        {der::encode_oid(kShroudedKeyBagOid), der::encode_element(0xA0, shrouded), attributes});
    // This content is plain data since the key inside is already encrypted; the bag's attributes
    // therefore stay readable without the password.
    return content_info(kDataOid, der::encode_element(0x04, der::encode_sequence({bag})));
}

}  // namespace

Result<Bytes> write_digital_id(const DigitalId& identity, std::string_view password) {
    // An external key has an empty pkcs8(), so there would be nothing to put into the key bag.
    if (identity.key.kind() == PrivateKey::Kind::External) {
        return std::unexpected(Error::unsupported("writing keys of the certificate store"));
    }
    // PBES2 takes the UTF-8 bytes as typed, while the MAC key below comes from kdf_password. This
    // local name hides the function password_bytes.
    const ByteView password_bytes = as_bytes(password);
    const Bytes attributes = bag_attributes(identity);
    const Bytes certificates =
        FOLIONIX_TRY(certificates_content(identity, password_bytes, attributes));
    const Bytes key = FOLIONIX_TRY(key_content(identity, password_bytes, attributes));
    const Bytes auth_safe = der::encode_sequence({certificates, key});

    const Bytes mac_salt = FOLIONIX_TRY(random_bytes());
    const crypt::SecretBytes mac_key =
        derive_key(DigestAlgorithm::Sha256, kdf_password(password).view(), mac_salt, kMacId,
                   kWriteIterations, 32);
    // The MAC covers the bytes inside the OCTET STRING, not its tag and length, so auth_safe must
    // be wrapped below unchanged.
    const Bytes mac = hmac(DigestAlgorithm::Sha256, mac_key.view(), auth_safe);
    // Salt and iteration count must be the very values given to derive_key, or a reader derives
    // another key and the check fails.
    const Bytes mac_data = der::encode_sequence(
        {der::encode_sequence(
             {der::encode_algorithm_identifier(digest_oid(DigestAlgorithm::Sha256)),
              der::encode_element(0x04, mac)}),
         der::encode_element(0x04, mac_salt), integer(kWriteIterations)});
    return der::encode_sequence(
        {integer(3), content_info(kDataOid, der::encode_element(0x04, auth_safe)), mac_data});
}

}  // namespace folionix::sign::pkcs12
