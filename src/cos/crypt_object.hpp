#pragma once

#include <cstdint>

#include "cos/object.hpp"
#include "crypt/security_handler.hpp"

namespace folionix::cos {

// A copy of the object in which every string and every stream's data is decrypted (decrypting
// true) or encrypted for the object with that number and generation. Left as they are: the
// /Contents of signatures (the signature covers the file's bytes), the data of cross-reference
// streams, of metadata streams the handler keeps in clear, and of streams whose own /Crypt filter
// names no method. Strings it encrypts are marked hex, so that they are written in that form.
Object crypt_object(const Object& object, const crypt::SecurityHandler& handler,
                    std::uint32_t number, std::uint16_t generation, bool decrypting);

}  // namespace folionix::cos
