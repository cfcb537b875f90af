#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "crypt/bytes.hpp"

namespace folionix::crypt {

// Bytes of a key or a password. Move-only, so that every copy is deliberate (`clone`), and wiped
// when released, so that secrets do not linger in freed memory. The storage never grows, so no
// reallocation leaves an unwiped copy behind.
class SecretBytes {
public:
    SecretBytes() = default;
    // `size` zero bytes.
    explicit SecretBytes(std::size_t size);
    explicit SecretBytes(ByteView bytes);
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes();

    SecretBytes clone() const { return SecretBytes(view()); }

    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }

    ByteView view() const { return {data_.get(), size_}; }
    std::span<std::uint8_t> span() { return {data_.get(), size_}; }
    operator ByteView() const { return view(); }

    // Keeps the first n bytes (n at most the size) and wipes the rest.
    void truncate(std::size_t n);

    // Compares in time independent of where the bytes differ.
    bool operator==(const SecretBytes& other) const;

private:
    void wipe();

    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

// Wipes bytes that held a secret (a scratch buffer, a string with a password).
void cleanse(void* data, std::size_t size);

}  // namespace folionix::crypt
