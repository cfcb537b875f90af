#include "engine/session/secret_text.hpp"

#include "crypt/secret_bytes.hpp"

namespace folionix::engine {

SecretText::SecretText(SecretText&& other) noexcept : text_(other.text_) {
    other.wipe();
}

SecretText& SecretText::operator=(const SecretText& other) {
    if (this != &other) {
        wipe();
        text_ = other.text_;
    }
    return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        wipe();
        text_ = other.text_;
        other.wipe();
    }
    return *this;
}

void SecretText::wipe() {
    // The whole capacity: a shorter value may sit in a buffer that once held a longer one.
    text_.resize(text_.capacity());
    crypt::cleanse(text_.data(), text_.size());
    text_.clear();
}

}  // namespace folionix::engine
