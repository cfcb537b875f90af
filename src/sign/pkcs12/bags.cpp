/*
 * Builds the DER of a certificate SafeBag from the inside out.
 */
#include "sign/pkcs12/bags.hpp"

#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/pkcs12/oids.hpp"

namespace folionix::sign::pkcs12 {

Bytes cert_bag(ByteView attributes, ByteView certificate, bool with_attributes) {
    const Bytes value =
        der::encode_sequence({der::encode_oid(kX509CertificateOid),
                              der::encode_element(0xA0, der::encode_element(0x04, certificate))});
    // The certificate ends up under two [0] wrappers, one in the CertBag and one in the SafeBag,
    // each after its type OID; the loader's read_bag unwraps them in the same order.
    std::vector<Bytes> members = {der::encode_oid(kCertBagOid), der::encode_element(0xA0, value)};
    if (with_attributes) {
        members.push_back(to_bytes(attributes));
    }
    return der::encode_sequence(members);
}

}  // namespace folionix::sign::pkcs12
