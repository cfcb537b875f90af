#pragma once

#include <vector>

#include "cos/document.hpp"
#include "sign/bytes.hpp"
#include "sign/pdf/signed_range.hpp"
#include "sign/signature_report.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::pdf {

class ValidationCache;

// Completes the report of an adbe.x509.rsa_sha1 signature: the certificates of /Cert, a bare
// RSA signature over the SHA-1 of the signed ranges in /Contents, then the trust step.
void validate_legacy_signature(const cos::Document& document, ByteView file,
                               const std::vector<x509::Certificate>& trusted,
                               const cos::Dictionary& signature, SignatureReport& report,
                               ValidationCache& cache, const SignedRange& range);

}  // namespace folionix::sign::pdf
