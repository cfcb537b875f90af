#pragma once

#include <vector>

#include "sign/private_key.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::cms {

// The Attribute of one value: SEQUENCE { type, SET { value } }.
Bytes encode_attribute(std::string_view type, const Bytes& value);

// A detached CMS signature (one DER ContentInfo) over the message digest of a document's signed
// byte ranges: content type, message digest and ESS signing-certificate-v2 as signed attributes,
// the signer's certificate and the chain's other certificates. Fails only when signing fails.
Result<Bytes> build_signed_data(const PrivateKey& key, const x509::Certificate& signer,
                                const std::vector<x509::Certificate>& chain,
                                DigestAlgorithm algorithm, ByteView message_digest);

// The signature with a time-stamp token as the first signer's unsigned attribute.
Result<Bytes> add_timestamp_token(ByteView signature, ByteView token);

}  // namespace folionix::sign::cms
