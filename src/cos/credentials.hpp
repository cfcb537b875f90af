#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "cos/byte_buffer.hpp"
#include "crypt/security_handler.hpp"

namespace folionix::cos {

// What opening an encrypted file is given: a password (none when the caller has none yet), or
// the keys of an already open document of the same file with that document's first /ID string.
struct PasswordCredentials {
    std::optional<std::string> password;
};

struct SameKeysCredentials {
    std::shared_ptr<const crypt::SecurityHandler> handler;
    Bytes id0;
};

using Credentials = std::variant<PasswordCredentials, SameKeysCredentials>;

}  // namespace folionix::cos
