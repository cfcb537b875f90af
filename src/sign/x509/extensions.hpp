#pragma once

#include <string_view>

#include "sign/x509/certificate.hpp"

namespace folionix::sign::x509 {

// The extensions a critical one may be: others are listed as unrecognised.
bool is_recognized_extension(std::string_view oid);

// Applies one extension's value to the certificate's extension fields. Nothing inside a value
// fails: what cannot be read is ignored, except that an unreadable key usage or extended key
// usage allows nothing and an unreadable basic constraints counts as present without cA.
void apply_extension(Certificate& certificate, std::string_view oid, ByteView value);

}  // namespace folionix::sign::x509
