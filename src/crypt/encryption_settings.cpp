#include "crypt/encryption_settings.hpp"

#include <openssl/rand.h>

#include <cstdlib>

#include "crypt/secret_bytes.hpp"

namespace folionix::crypt {

EncryptionSettings::~EncryptionSettings() {
    cleanse(seed.data(), seed.size());
    cleanse(user_password.data(), user_password.capacity());
    cleanse(owner_password.data(), owner_password.capacity());
}

Seed random_seed() {
    Seed seed{};
    if (RAND_bytes(seed.data(), static_cast<int>(seed.size())) != 1) {
        std::abort();  // no entropy: encrypting with a guessable key would be worse than stopping
    }
    return seed;
}

}  // namespace folionix::crypt
