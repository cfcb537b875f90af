#pragma once

#include <vector>

#include "sign/der/time.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::pdf {

// not_before <= time <= not_after, field by field.
bool valid_at(const der::Time& time, const x509::Certificate& certificate);

// Whether the chain built for the certificate over `available` at `time` holds a certificate
// whose encoding is that of a trusted one; the certificate itself being trusted is enough.
bool chains_to_trusted(const x509::Certificate& certificate,
                       const std::vector<x509::Certificate>& available, const der::Time& time,
                       const std::vector<x509::Certificate>& trusted);

bool valid_and_trusted_at(const der::Time& time, const x509::Certificate& certificate,
                          const std::vector<x509::Certificate>& available,
                          const std::vector<x509::Certificate>& trusted);

}  // namespace folionix::sign::pdf
