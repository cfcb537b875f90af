/*
 * Loads OpenSSL's providers on the first call only; callers racing on it wait for the static's
 * initialiser.
 */
#include "sign/openssl_handles.hpp"

#include <openssl/provider.h>

namespace folionix::sign {

void load_providers() {
    static const bool loaded = [] {
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        return true;
    }();
    (void)loaded;
}

}  // namespace folionix::sign
