/*
 * Owns secret bytes in a heap block of fixed size and wipes them before the block is released,
 * overwritten by a move or cut short. The wiping paths all go through cleanse, which uses
 * OPENSSL_cleanse because a compiler may drop a plain memset on memory that is about to be freed.
 * An empty object has a size of zero, and one built with no bytes or moved from also has a null
 * pointer.
 */
#include "crypt/secret_bytes.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <utility>

namespace folionix::crypt {

void cleanse(void* data, std::size_t size) {
    if (data != nullptr && size != 0) {
        OPENSSL_cleanse(data, size);
    }
}

// make_unique value-initialises the array, which is where the promised zero bytes come from. A
// size of zero allocates nothing.
SecretBytes::SecretBytes(std::size_t size)
    : data_(size == 0 ? nullptr : std::make_unique<std::uint8_t[]>(size)), size_(size) {}

SecretBytes::SecretBytes(ByteView bytes) : SecretBytes(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), data_.get());
}

// Moving the pointer empties the source, but its size is a plain number and has to be reset by
// hand; otherwise the source would report bytes that it no longer owns.
SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    // Without this test a self-move would wipe the very bytes it should keep.
    if (this != &other) {
        // The old contents are wiped first, because assigning to data_ frees the old block without
        // clearing it.
        wipe();
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

SecretBytes::~SecretBytes() { wipe(); }

void SecretBytes::wipe() {
    // Must come before the reset, while the pointer and the size still describe the block.
    cleanse(data_.get(), size_);
    data_.reset();
    size_ = 0;
}

void SecretBytes::truncate(std::size_t n) {
    if (n < size_) {
        // The tail is wiped now because wipe() covers only size_ bytes and would miss it later.
        // The block itself is kept: cutting 32 bytes to 10 clears bytes 10 to 31 and leaves the
        // allocation as it was.
        cleanse(data_.get() + n, size_ - n);
        size_ = n;
    }
}

bool SecretBytes::operator==(const SecretBytes& other) const {
    // Different lengths return early, so the time can reveal the length but not the contents.
    if (size_ != other.size_) {
        return false;
    }
    // The size test keeps null pointers of empty objects out of CRYPTO_memcmp; two empty values
    // are equal.
    return size_ == 0 || CRYPTO_memcmp(data_.get(), other.data_.get(), size_) == 0;
}

}  // namespace folionix::crypt
