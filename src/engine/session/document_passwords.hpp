#pragma once

#include <memory>

#include "engine/session/secret_text.hpp"

namespace folionix::engine {

// The passwords of one state of a document's security: the open password (none: the file opens
// without one) and the full-rights password (the permissions password when one was set, else the
// open password).
struct PasswordPair {
    OptionalSecret open;
    OptionalSecret full;

    bool operator==(const PasswordPair&) const = default;

    // The password that opens bytes protected this way with the most rights.
    std::optional<std::string_view> strongest() const {
        return full ? view_of(full) : view_of(open);
    }
};

// A password handed to page renderers: shared and immutable, wiped when the last holder lets go.
using SharedSecret = std::shared_ptr<const SecretText>;

}  // namespace folionix::engine
