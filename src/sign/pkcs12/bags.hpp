#pragma once

#include "sign/bytes.hpp"

namespace folionix::sign::pkcs12 {

// The certBag SafeBag of an X.509 certificate's DER; the encoded SET OF Attribute follows as it
// is when `with_attributes` is set.
Bytes cert_bag(ByteView attributes, ByteView certificate, bool with_attributes);

}  // namespace folionix::sign::pkcs12
