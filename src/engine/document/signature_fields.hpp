#pragma once

#include "sign/pdf/signature_fields.hpp"

namespace folionix::engine {

// The signature library reads the fields; the session keeps what it found.
using SignatureRecord = sign::pdf::SignatureField;
using sign::pdf::signature_fields;

}  // namespace folionix::engine
