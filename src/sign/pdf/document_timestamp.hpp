#pragma once

#include <vector>

#include "cos/document.hpp"
#include "sign/bytes.hpp"
#include "sign/pdf/signed_range.hpp"
#include "sign/signature_report.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::pdf {

class ValidationCache;

// Completes the report of a document time stamp (an RFC 3161 token over the signed ranges, with
// no signer of its own): the ranges, the token, what it covers, what changed after it and
// whether its authority is trusted. The report arrives marked as a time stamp, status Unknown.
void validate_document_timestamp(const cos::Document& document, ByteView file,
                                 const cos::Dictionary& signature, const DictionaryPlace& place,
                                 SignatureReport& report, ValidationCache& cache,
                                 const std::vector<x509::Certificate>& trusted);

}  // namespace folionix::sign::pdf
