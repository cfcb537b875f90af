#pragma once

#include <vector>

#include "cos/document.hpp"
#include "sign/bytes.hpp"
#include "sign/signature_report.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::pdf {

class ValidationCache;

// One report per signature field, in field order, then one per document time stamp that no
// field refers to, by object number. `file` is the bytes the document was opened from. It never
// fails as a whole: every problem is a message in the report of the signature concerned.
std::vector<SignatureReport> validate_signatures(const cos::Document& document, ByteView file,
                                                 const std::vector<x509::Certificate>& trusted,
                                                 ValidationCache& cache);

// The same for a document validated only once: the cache lives for this call alone.
std::vector<SignatureReport> validate_signatures_once(const cos::Document& document,
                                                      ByteView file,
                                                      const std::vector<x509::Certificate>& trusted);

}  // namespace folionix::sign::pdf
